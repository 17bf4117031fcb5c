#pragma once

#include <functional>
#include <string>
#include <vector>

class TROZuMail;

// The mail server settings of the settings tab, read on the GUI thread before a task starts.
struct TServidorEmail {
    std::string Host, Porta, Usuario, Senha;
    bool TLS = false, SSL = false;
    int Charset = 0, IdeCharset = 0;  // positions in the character-set lists
    std::vector<std::string> ArquivosCA;
};

// What the mails of one issued CT-e say and carry, read from the company row and the CT-e record.
struct TDadosEmailCTe {
    std::string Pasta;  // the company's CT-e folder, with its closing separator
    std::string Chave, Numero;
    std::string EmailEmpresa, NomeEmpresa, CNPJEmpresa, NomeSeguradora;
    std::string RazaoSocial, EmailCliente;
    std::string PDF;  // the PDF the copy mail attaches, when another than "<number>.PDF" of the folder
    // Mailing an issued CT-e again: the client mail carries the PDF ("DANFE") before the XML, and the copy's body
    // names the CT-e "NF".
    bool Reenvio = false;

    // The files of the folder, whatever the letter case of their names (ArquivoNaPasta); the PDF is PDF when set.
    std::string ArquivoXML() const;
    std::string ArquivoPDF() const;
};

enum class TTipoEmailCTe { Seguradora, Cliente, Copia };

// The reply memo as the mails use it; the caller routes both to the GUI thread.
struct TMemoEmail {
    std::function<void()> Limpar;
    std::function<void(const std::string&)> Linha;
};

// Builds one of the three mails of an issued CT-e in Mail (emptied first) and sends it at once on the calling
// thread. Destinatario is the insurer's address for the insurer mail and ignored otherwise. A missing XML of the
// insurer or client mail writes "erro addd xml" and the mail goes without it. Returns false when the mail
// component's failure hook ended the mail silently (a failed send, or a missing attachment of the copy mail);
// any other failure propagates.
bool EnviarEmailCTe(TROZuMail& Mail, const TServidorEmail& Servidor, const TDadosEmailCTe& Dados, TTipoEmailCTe Tipo,
                    const std::string& Destinatario, const TMemoEmail& Memo);

// Gives Trabalhador the event handlers of Janela, each run on the main thread (the worker waiting for it), so a
// mail sent on a worker thread reports to the window as one sent on the GUI thread.
void RelayarEventosEmail(TROZuMail& Trabalhador, const TROZuMail& Janela);
