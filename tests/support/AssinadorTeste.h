#pragma once

class TDFeSSL;

// The signing facade (OpenSSL, libxml2) with the test A1 certificate (a1.pfx, the CNPJ 12345678000195) loaded,
// one per test program, for the document stacks' tests that sign at test time.
TDFeSSL& AssinadorTeste();
