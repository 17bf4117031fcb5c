#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/base/EmailsCTe.h"

class TROZuMail;

// Which mails an issued CT-e or MDF-e gets, from the workstation settings and the company row.
struct TOpcoesEmailsEmissao {
    bool Seguradoras = false;                   // CONFIGcte.ini xseg "S"
    std::vector<std::string> EmailsSeguradora;  // empresa.email1, email2, email3 (empty ones skipped)
    std::string EmailAtivo;                     // CONFIGcte.ini emailativo: "S" mails the client
    bool Copia = false;                         // "Receber uma copia"
};

// Sends the mails of an issued CT-e or MDF-e one after the other on the calling thread: one insurer mail per address
// when Seguradoras, then the client mail (with its warning first), then the copy. Mensagem shows a message box and
// returns when it is closed: "Necessario configurar CONFIG.INI  emailativo=S" without emailativo, the warning on
// a missing company address, "Email eviado ao cliente com sucesso." only once the client mail went, and instead of
// it the refusal of a client's address that cannot receive it (RecusaEmailCliente), the copy going all the same.
// Returns false, sending nothing more, as soon as a mail ended silently (see EnviarEmailCTe); any other failure
// propagates, a mail whose files are not on this station (EArquivoEmailAusente) included.
bool EnviarEmailsEmissaoCTe(TROZuMail& Mail, const TServidorEmail& Servidor, const TDadosEmailCTe& Dados,
                            const TOpcoesEmailsEmissao& Opcoes, const TMemoEmail& Memo,
                            const std::function<void(const std::string&)>& Mensagem);
