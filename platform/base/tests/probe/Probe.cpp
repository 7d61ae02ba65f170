// A library that the tests load and unload to see its resources come and go.
extern "C" int lv_probe_answer() { return 42; }
