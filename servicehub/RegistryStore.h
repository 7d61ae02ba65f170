#pragma once
// The settings store: one XML file of nested "Key" elements and "Item" elements under the
// root "Preferences", read and written by backslash paths. One class serves the shared and
// the local settings; the main program opens each instance on its own file.
//
// Outside an update every operation reads the file and, when it changed something, writes
// it back; inside BeginUpdate/EndUpdate the file is read once and written once. Writing
// goes through SaveXML, which replaces the file as a whole.
//
// A file that is damaged is never lost: the first write after reading it copies the file
// as it was to "<name>.damaged" (mode 0600) before replacing it, or to "<name>.damaged.2"
// and so on up to kMaxDamagedCopies when earlier copies stand there (a copy set aside is
// never written over; with every name taken, the file is not written either); the content
// that the parser recovered is used meanwhile. Text in the file that is not UTF-8 (a file
// edited by hand in another encoding) is read as Windows-1252, byte by byte; such a file
// counts as damaged, and it is written back as UTF-8. A file that exists but cannot be read (rights, an
// input/output error, a tree too large) is never written over: the store keeps its changes
// in memory and its writes answer false. A write that fails keeps the document and its
// changes, so that the next operation tries again.
//
// Reads and writes find their key through an index of each key's children by name, built
// when the key is first looked in and kept through the writes of an update: inside an
// update each read takes constant time, whatever the number of siblings.
//
// The store holds no lock: it is used from the user-interface thread.

#include <string>
#include <unordered_map>
#include <vector>

#include "groundwork/XmlUtil.h"
#include "servicehub/RegistryService.h"

// The copies of damaged files that may stand beside a settings file.
inline constexpr int kMaxDamagedCopies = 10;

class CRegistryService : public ILocalRegistryService {
 public:
  CRegistryService() = default;
  // Frees the document without writing it: changes of an unfinished update are lost.
  virtual ~CRegistryService();
  CRegistryService(const CRegistryService&) = delete;
  CRegistryService& operator=(const CRegistryService&) = delete;

  // AddRef and Release come from the wrapper that registers the store (CServiceObject).
  bool IsAvailable() override { return true; }

  bool OpenSettings(const char16_t* path) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  const char16_t* GetString(const char16_t* key, const char16_t* item, const char16_t* defaultValue) override;
  bool SetString(const char16_t* key, const char16_t* item, const char16_t* value) override;
  double GetNumeric(const char16_t* key, const char16_t* item, double defaultValue) override;
  bool SetNumeric(const char16_t* key, const char16_t* item, double value) override;
  bool GetBool(const char16_t* key, const char16_t* item, bool defaultValue) override;
  bool SetBool(const char16_t* key, const char16_t* item, bool value) override;
  const char16_t* GetKeyNames(const char16_t* key) override;
  const char16_t* GetItemNames(const char16_t* key) override;
  bool KeyExists(const char16_t* key) override;
  bool RenameKey(const char16_t* key, const char16_t* newName) override;
  bool DeleteKey(const char16_t* key) override;
  bool MoveKey(const char16_t* key, const char16_t* target) override;
  bool ItemExists(const char16_t* key, const char16_t* item) override;
  bool RenameItem(const char16_t* key, const char16_t* item, const char16_t* newName) override;
  bool DeleteItem(const char16_t* key, const char16_t* item) override;
  bool MoveItem(const char16_t* key, const char16_t* item, const char16_t* target) override;

  // The XPath of a key path ("/Preferences/Key[@name='General']/Item[@name='Backup']");
  // the components, outermost first, go to the list. A path without components gives
  // "/Preferences".
  static std::string KeyToXPath(const std::u16string& path, std::vector<std::u16string>& components, bool isItem);
  static std::string KeyToXPath(const std::u16string& path, bool isItem);

  int GetUpdateDepth() const { return m_depth; }

 private:
  bool LoadXml();
  bool SaveXml();
  void FreeXml();
  bool Close();
  // Reads the file when due and finds the element (the current node, null when missing);
  // false when there is nothing to look in or the path names nothing.
  bool Lookup(const std::u16string& path, bool isItem, std::vector<std::u16string>& components);
  // The elements that the path's names lead to, in document order, as the XPath of
  // KeyToXPath finds them; the last name is an item's when isItem.
  std::vector<_xmlNode*> Find(const std::vector<std::u16string>& components, bool isItem);
  // The children of the parents with the kind ("Key" or "Item") and name, in document order.
  std::vector<_xmlNode*> ChildrenNamed(const std::vector<_xmlNode*>& parents, bool isItem, const std::string& name);
  // A child made under the parent, with the name, joins the index.
  void IndexNewChild(_xmlNode* parent, _xmlNode* child, bool isItem, const std::string& name);
  // The element and everything below it leave the index, before it is freed.
  void Unindex(_xmlNode* node);
  bool OpenKey(const std::u16string& path);
  bool OpenItem(const std::u16string& path, bool create);
  // Ends a write or delete: the operation's result, false when the file was not written.
  bool CloseWrite(bool done);
  // Removes the element found by the lookup, when there is one, and ends the operation.
  bool RemoveCurrent(bool found);
  // Parses the file's bytes into the held document and notes what was wrong with them.
  void ParseFile(std::string bytes);
  // Copies the damaged file aside before it is first replaced; false when that failed.
  bool SetAsideDamaged();
  // The item's text; false when the item is missing or its text is empty.
  bool ReadItemText(const char16_t* key, const char16_t* item, std::u16string& text);
  const char16_t* ListChildren(const char16_t* key, const char* kind, std::u16string& list);

  // A key's element children by name, one list for keys and one for items, each in
  // document order.
  struct ChildNames {
    std::unordered_map<std::string, std::vector<_xmlNode*>> keys;
    std::unordered_map<std::string, std::vector<_xmlNode*>> items;
  };
  const ChildNames& IndexOf(_xmlNode* parent);

  groundwork::XmlDocHandle m_doc;
  std::unordered_map<const _xmlNode*, ChildNames> m_index;
  _xmlNode* m_current = nullptr;
  std::u16string m_path;
  bool m_loaded = false;
  int m_depth = 0;
  bool m_changed = false;
  // The file that the held document was read from, and what was wrong with it.
  std::u16string m_readPath;
  // Damaged: its bytes are copied aside before the first write over it.
  bool m_damaged = false;
  std::string m_damagedBytes;
  // It exists but could not be read: it is never written over.
  bool m_unreadable = false;
  std::u16string m_stringResult;
  std::u16string m_keyNames;
  std::u16string m_itemNames;
};
