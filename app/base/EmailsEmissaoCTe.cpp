#include "app/base/EmailsEmissaoCTe.h"

bool EnviarEmailsEmissaoCTe(TROZuMail& Mail, const TServidorEmail& Servidor, const TDadosEmailCTe& Dados,
                            const TOpcoesEmailsEmissao& Opcoes, const TMemoEmail& Memo,
                            const std::function<void(const std::string&)>& Mensagem) {
    if (Opcoes.Seguradoras)
        for (const std::string& endereco : Opcoes.EmailsSeguradora)
            if (!endereco.empty() && !EnviarEmailCTe(Mail, Servidor, Dados, TTipoEmailCTe::Seguradora, endereco, Memo))
                return false;

    if (Opcoes.EmailAtivo.empty()) Mensagem("Necessario configurar CONFIG.INI  emailativo=S");
    if (Opcoes.EmailAtivo == "S") {
        // A warning only: the client mail is tried all the same.
        if (Dados.EmailEmpresa.empty())
            Mensagem("Para o envio de emails é necessario cadastrar seu email no cadastro da Empresa.");
        // A client's address that cannot receive the mail is told instead of the success; the copy still goes.
        try {
            if (!EnviarEmailCTe(Mail, Servidor, Dados, TTipoEmailCTe::Cliente, "", Memo)) return false;
            Mensagem("Email eviado ao cliente com sucesso.");
        } catch (const EEmailClienteRecusado& e) {
            Mensagem(e.what());
        }
    }

    return !Opcoes.Copia || EnviarEmailCTe(Mail, Servidor, Dados, TTipoEmailCTe::Copia, "", Memo);
}
