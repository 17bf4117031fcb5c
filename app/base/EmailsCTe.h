#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Excecoes.h"

class TROZuMail;

// The mail server settings of the settings tab, read on the GUI thread before a task starts.
struct TServidorEmail {
    std::string Host, Porta, Usuario, Senha;
    bool TLS = false, SSL = false;
    int Charset = 0, IdeCharset = 0;  // positions in the character-set lists
    std::vector<std::string> ArquivosCA;
};

// The kind of document the mails carry: it names the XML file ("<key>-cte.xml", "<key>-mdfe.xml") and the
// document in the subjects and bodies.
enum class TDocumentoEmail { CTe, MDFe };

// What the mails of one issued CT-e or MDF-e say and carry, read from the company row and the CT-e record.
struct TDadosEmailCTe {
    TDocumentoEmail Documento = TDocumentoEmail::CTe;
    std::string Pasta;  // the company's CT-e (or MDF-e) folder, with its closing separator
    std::string Chave, Numero;
    std::string EmailEmpresa, NomeEmpresa, CNPJEmpresa, NomeSeguradora;
    std::string RazaoSocial, EmailCliente;
    std::string PDF;  // the PDF the copy mail attaches, when another than the folder's (ArquivoPDF)
    // The XML the mails attach, when another than the folder's "<key>-cte.xml" (the authorization found set aside,
    // ArquivoCTeAutorizado); it goes under the key's name all the same.
    std::string XML;
    // Mailing an issued document again: the client mail carries the PDF ("DANFE") before the XML, and the copy's
    // body names a CT-e "NF"; an MDF-e's client mail then goes from the company's name alone.
    bool Reenvio = false;

    // The files of the folder, whatever the letter case of their names (ArquivoNaPasta): the XML is XML when set,
    // else the key's; the PDF is PDF when set, else the key's ("<key>-cte.pdf", left so by an issue whose number's
    // name was taken), else "<number>.PDF".
    std::string ArquivoXML() const;
    std::string ArquivoPDF() const;
};

enum class TTipoEmailCTe { Seguradora, Cliente, Copia };

// The reply memo as the mails use it; the caller routes both to the GUI thread.
struct TMemoEmail {
    std::function<void()> Limpar;
    std::function<void(const std::string&)> Linha;
};

// A mail of a document whose files are not on this station's disk: nothing was sent. The text names the mail,
// the file missing and the document, and says that its files are at the station that issued it.
class EArquivoEmailAusente : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// A client mail whose address ("Email Cliente") cannot receive it: nothing was sent. The text says so and why.
class EEmailClienteRecusado : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// Why the client's address cannot receive a mail, empty when it can. The address may be a list apart by ";", ","
// or "|" (empty entries are skipped); it is refused whole when it holds no entry, or when any entry is not one "@"
// with text on both sides, the text naming those entries: "O e-mail ao cliente não foi enviado: "a@" (campo "Email
// Cliente" da nota) não é um endereço de e-mail. ...". A list is never mailed in part: the clerk mends the box and
// sends again without anyone getting the mail twice.
std::string RecusaEmailCliente(const std::string& Endereco);

// Builds one of the three mails of an issued document in Mail (emptied first) and sends it at once on the calling
// thread. Destinatario is the insurer's address for the insurer mail and ignored otherwise; the client mail goes to
// every address of the client's list, each under the client's name, and a client's address refused by
// RecusaEmailCliente raises EEmailClienteRecusado before anything is sent. Every mail goes with all its files or
// not at all: the insurer mail carries the XML, the client mail the XML (after the PDF when mailed again), the copy
// both; one of them missing raises EArquivoEmailAusente before anything is sent ("O e-mail ao cliente não foi
// enviado: o arquivo <path> do CT-e 8 não está nesta estação. Os arquivos do CT-e ficam na estação que o emitiu:
// envie o e-mail de lá."). Returns false when the mail component's failure hook ended the mail silently (a failed
// send, or a file that could not be read); any other failure propagates.
bool EnviarEmailCTe(TROZuMail& Mail, const TServidorEmail& Servidor, const TDadosEmailCTe& Dados, TTipoEmailCTe Tipo,
                    const std::string& Destinatario, const TMemoEmail& Memo);

// Gives Trabalhador the event handlers of Janela, each run on the main thread (the worker waiting for it), so a
// mail sent on a worker thread reports to the window as one sent on the GUI thread.
void RelayarEventosEmail(TROZuMail& Trabalhador, const TROZuMail& Janela);
