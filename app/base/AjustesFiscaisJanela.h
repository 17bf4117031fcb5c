#pragma once

#include <string>
#include <vector>

#include "app/base/EmailsEmissaoCTe.h"

class TConfiguracoes;
class TDFeSSL;
class TROZuMail;

// What a document window of another family (the MDF-e desk) takes of the main window each time it configures its
// own fiscal components or mails: the settings tab's certificate, environment, libraries and mail server, and the
// mail data of the current CT-e record. Read on the GUI thread; positions are -1 where a list has no selection.
struct TAjustesFiscaisJanela {
    std::string ArquivoPFX, Senha, NumeroSerie;  // edtCaminho, edtSenha, edtNumSerie
    std::vector<std::string> ArquivosCA;         // edtArquivosCA, split
    int FormaEmissao = -1;                       // cbFormaEmissao
    bool Salvar = false;                         // ckSalvar
    int Ambiente = 0;                            // rgTipoAmb
    std::string UF;                              // cbUF
    bool Visualizar = false;                     // cbxVisualizar
    int SSLTypeMDFe = -1;                        // cbSSLTypemdfe
    int SSLLib = -1, CryptLib = -1, HttpLib = -1, XmlSignLib = -1;
    std::string Logo;  // edtLogoMarca

    TServidorEmail Servidor;
    TDadosEmailCTe DadosEmail;  // the company and the current CT-e record (DadosEmailCTe)
    TOpcoesEmailsEmissao OpcoesEmails;
    // The main window's sender, whose handlers a mail sent on a worker relays (RelayarEventosEmail).
    const TROZuMail* Mail = nullptr;
};

// A window's own component takes the main window's certificate (file and password travel with the serial number:
// the serial alone could neither sign nor reach the authority here; the loaded one is dropped so the next call
// reads them), its authorities and the security back-ends chosen on the settings tab.
void AplicarCertificadoEBibliotecas(const TAjustesFiscaisJanela& Ajustes, TConfiguracoes& Conf, TDFeSSL& SSL);
