/*
 * Sends the mails of an issued CT-e in a fixed order: insurers, client, copy. The first send that
 * returns false ends the run, so the later ones are not tried.
 */
#include "app/EnvioEmailsCTe.h"

#include "app/Prompter.h"
#include "app/TarefaFiscal.h"

namespace {

void Mensagem(TContextoTarefa& Contexto, const std::string& Texto) {
    Contexto.NaJanela([&Texto] { Prompter().Mensagem(Texto); });
}

}  // namespace

bool EnviarEmailsCTe(TROZuMail& Mail, const TServidorEmail& Servidor, const TDadosEmailCTe& Dados,
                     const TPedidoEmailsCTe& Pedido, const TMemoEmail& Memo, TContextoTarefa& Contexto) {
    for (const std::string& seguradora : Pedido.Seguradoras)
        if (!EnviarEmailCTe(Mail, Servidor, Dados, TTipoEmailCTe::Seguradora, seguradora, Memo)) return false;

    if (Pedido.EmailAtivo.empty()) Mensagem(Contexto, "Necessario configurar CONFIG.INI  emailativo=S");
    // Another value, such as "N", skips the client mail without a notice.
    if (Pedido.EmailAtivo == "S") {
        // The two address warnings do not stop the step; the client mail is still attempted.
        if (Dados.EmailEmpresa.empty())
            Mensagem(Contexto, "Para o envio de emails é necessario cadastrar seu email no cadastro da Empresa.");
        if (Dados.EmailCliente.empty())
            Mensagem(Contexto, "Para o envio de emails é necessario o email do cliente na nota proximo ao CFOP.");
        if (!EnviarEmailCTe(Mail, Servidor, Dados, TTipoEmailCTe::Cliente, "", Memo)) return false;
        Mensagem(Contexto, "Email eviado ao cliente com sucesso.");
    }
    // With no copy requested the second operand is not evaluated and the result is true.
    return !Pedido.Copia || EnviarEmailCTe(Mail, Servidor, Dados, TTipoEmailCTe::Copia, "", Memo);
}
