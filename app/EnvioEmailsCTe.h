#pragma once

#include <string>
#include <vector>

#include "app/EmailsCTe.h"

class TContextoTarefa;
class TROZuMail;

// Which mails of an issued CT-e go, as CONFIGcte.ini, the company row and the window say.
struct TPedidoEmailsCTe {
    std::vector<std::string> Seguradoras;  // the insurers' addresses (xseg "S"), in order
    std::string EmailAtivo;                // emailativo: "S" sends the client mail; empty only warns
    bool Copia = false;                    // chkrecebecopia: the copy to the company's own address
};

// The mail step of an issued CT-e, run on a fiscal task's worker with Mail (whose events the caller relays to
// the window): each insurer mail, then the notice "Necessario configurar CONFIG.INI  emailativo=S" when
// EmailAtivo is empty, or with "S" the warnings for a missing company or client address, the client mail and,
// once it went, "Email eviado ao cliente com sucesso.", then the copy. Messages are shown on the GUI thread
// through Contexto. A mail that the failure hook ended (its message already shown) ends the step: false.
// Other failures propagate.
bool EnviarEmailsCTe(TROZuMail& Mail, const TServidorEmail& Servidor, const TDadosEmailCTe& Dados,
                     const TPedidoEmailsCTe& Pedido, const TMemoEmail& Memo, TContextoTarefa& Contexto);
