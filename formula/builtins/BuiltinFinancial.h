#pragma once
// Element functions of the financial built-ins: the compound-interest factors and the
// annuity functions. Rates are fractions per period; numbers of periods need not be
// whole. Results carry the sign convention of cash flows: a single positive amount gives
// a negative result. Failures are reported through ReportBuiltinFailure.
//
// Codes: 1300 a negative rate (factors); 1301, 1302, 1303 a bad number of periods; 501 a
// result that would exceed about 10^300; 500 PMT over 0 periods; 1304 a payment timing
// other than 0 (end of period) or 1 (start).

double BuiltinPA(double rate, double periods, double amount);   // PA: present worth of n payments
double BuiltinFA(double rate, double periods, double amount);   // FA: future worth of n payments
double BuiltinAP(double rate, double periods, double present);  // AP: payment that recovers P
double BuiltinAF(double rate, double periods, double future);   // AF: payment that accumulates F
double BuiltinFP(double rate, double periods, double present);  // FP: future worth of P
double BuiltinPF(double rate, double periods, double future);   // PF: present worth of F
double BuiltinPMT(double rate, double periods, double present, double future, double type);
double BuiltinFV(double rate, double periods, double payment, double present, double type);
double BuiltinPV(double rate, double periods, double payment, double future, double type);
