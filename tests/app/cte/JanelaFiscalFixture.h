#pragma once

#include <string>

class TPeerSmtp;
class Tfrmnota;

// The main window's settings tab as the tests that send set it: the certificate Pfx (empty for none) with the test
// password, OpenSSL and libxml2, the homologation environment and the test CA; and its mail settings pointed at the
// SMTP peer, a copy to the company asked.
void ConfigurarCertificadoTeste(Tfrmnota& J, const std::string& Pfx);
void ConfigurarEmailTeste(Tfrmnota& J, const TPeerSmtp& Smtp);
