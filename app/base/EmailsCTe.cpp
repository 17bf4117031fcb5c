/*
 * Composes and sends the mails of a CT-e or MDF-e: to the insurer, to the client, or as a copy to
 * the company's own address. EnviarEmailCTe checks the client's addresses and the files first and
 * throws before Mail is touched; then it clears Mail, applies the server settings, fills in the
 * message by kind and sends it. Wording and file suffixes that differ between the two documents
 * come from one table, chosen by Textos. RelayarEventosEmail passes the events of one mail object
 * to the handlers of another through SincronizarPrincipal.
 */
#include "app/base/EmailsCTe.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "app/base/ListasArquivos.h"
#include "fiscal/dfe/FilaPrincipal.h"
#include "fiscal/dfe/ROZuMail.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The body of the insurer and client mails; the copy writes its own.
constexpr const char* CorpoPadrao = "Email Automatico. Seguem Arquivos Danfe e Xml em Anexo. Não responda a este email";

// What each kind of document changes in the mails.
struct TTextosDocumento {
    const char* SufixoXML;
    const char* SufixoPDF;
    const char* Assunto;
    const char* AssuntoCopia;
    const char* NaCopia;         // the document as the copy's body names it
    const char* NaCopiaReenvio;  // the same, mailing again
    const char* Sigla;           // the document as the clerk is told of it
    bool SoNomeNoReenvio;        // the client mail sent again goes from the company's name without its CNPJ
};

// The values follow the order of the fields. The spaces around the copy's names belong to the
// text, which is joined without separators: client X and number 12 give "Copia do email enviada ao
// cliente X CTE 12", or "X NF 12" when mailed again.
constexpr TTextosDocumento TextosCTe{
    "-cte.xml", "-cte.pdf", "Envio de CTE N° ", "Envio de copia da NF N° ", " CTE ", " NF ", "CT-e", false};
constexpr TTextosDocumento TextosMDFe{
    "-mdfe.xml", "-mdfe.pdf", "Envio de MDFE N° ", "Envio de copia da MDFE N° ", " MDFE ", " MDFE ", "MDF-e", true};

// Any kind other than MDFe gets the CT-e texts.
const TTextosDocumento& Textos(const TDadosEmailCTe& Dados) {
    return Dados.Documento == TDocumentoEmail::MDFe ? TextosMDFe : TextosCTe;
}

// Descricao is not owned: it must point to text that outlives the attachment, as the literals used
// here do.
struct TAnexo {
    std::string Arquivo;
    const char* Descricao;
    std::string Nome;  // the name the recipient reads, when another than the file's
};

// The files a mail carries, in their order.
std::vector<TAnexo> AnexosDoEmail(const TDadosEmailCTe& Dados, TTipoEmailCTe Tipo) {
    // A file given by its own path in XML may have any name, so the recipient gets it under key
    // and suffix. One found in the folder is already named that way and needs no Nome.
    const TAnexo xml{Dados.ArquivoXML(), "XML", Dados.XML.empty() ? "" : Dados.Chave + Textos(Dados).SufixoXML};
    // The insurer, and the client on the first mailing, get the XML alone; the copy, and the
    // client when mailed again, get the DANFE before it.
    if (Tipo == TTipoEmailCTe::Seguradora || (Tipo == TTipoEmailCTe::Cliente && !Dados.Reenvio)) return {xml};
    return {{Dados.ArquivoPDF(), "DANFE"}, xml};
}

// Destinatario appears only in the insurer's text; for the other kinds it is ignored.
std::string TextoArquivoAusente(const TDadosEmailCTe& Dados, TTipoEmailCTe Tipo, const std::string& Destinatario,
                                const std::string& Arquivo) {
    const std::string sigla = Textos(Dados).Sigla;
    const std::string email = Tipo == TTipoEmailCTe::Seguradora
                                  ? "O e-mail à seguradora (" + Destinatario + ") não foi enviado"
                              : Tipo == TTipoEmailCTe::Cliente ? std::string("O e-mail ao cliente não foi enviado")
                                                               : std::string("A cópia do e-mail não foi enviada");
    return email + ": o arquivo " + Arquivo + " do " + sigla + " " + Dados.Numero +
           " não está nesta estação. Os arquivos do " + sigla + " ficam na estação que o emitiu: envie o e-mail de lá.";
}

// The entries of an address list apart by ";", "," or "|", trimmed; empty ones are skipped, as the mail sender
// skips them.
std::vector<std::string> EntradasDaLista(const std::string& Lista) {
    std::vector<std::string> entradas;
    for (size_t inicio = 0; inicio <= Lista.size();) {
        // Without a further separator the search gives npos, which is cut to the size; npos + 1
        // would wrap to 0 and the loop would start over. For "a;; b" (size 5), fim is 1, 2 and 5,
        // giving "a", an empty entry that is skipped, and "b"; inicio then is 6 and the loop ends.
        const size_t fim = std::min(Lista.find_first_of(";,|", inicio), Lista.size());
        std::string entrada = Trim(Lista.substr(inicio, fim - inicio));
        if (!entrada.empty()) entradas.push_back(std::move(entrada));
        inicio = fim + 1;
    }
    return entradas;
}

// Asks only for a single "@" with something on both sides: "a@b" passes, while "a@", "@b" and
// "a@b@c" do not. The domain's form is not looked at.
bool EhEndereco(const std::string& Entrada) {
    const size_t arroba = Entrada.find('@');
    return arroba != std::string::npos && arroba > 0 && arroba + 1 < Entrada.size() &&
           Entrada.find('@', arroba + 1) == std::string::npos;
}

// "a", "a" e "b", "a", "b" e "c".
std::string Citadas(const std::vector<std::string>& Entradas) {
    std::string texto;
    for (size_t i = 0; i < Entradas.size(); ++i) {
        if (i > 0) texto += i + 1 == Entradas.size() ? " e " : ", ";
        texto += "\"" + Entradas[i] + "\"";
    }
    return texto;
}

void Anexar(TROZuMail& Mail, const TAnexo& Anexo) {
    Mail.AddAttachment(Anexo.Arquivo, Anexo.Descricao, adInline);
    // The name goes to the last attachment, the one just added, so nothing may be added between
    // the two lines.
    if (!Anexo.Nome.empty()) Mail.Attachments[Mail.Attachments.Count() - 1].FileName = Anexo.Nome;
}

// All settings are copied for each mail, so a Mail object used again follows the Servidor of this
// call.
void AplicarServidor(TROZuMail& Mail, const TServidorEmail& Servidor) {
    Mail.SetHost(Servidor.Host);
    Mail.SetPort(Servidor.Porta);
    Mail.SetUsername(Servidor.Usuario);
    Mail.SetPassword(Servidor.Senha);
    Mail.SetTLS = Servidor.TLS;
    Mail.SetSSL = Servidor.SSL;
    Mail.ArquivosCA = Servidor.ArquivosCA;
    Mail.SetDefaultCharsetCode(Servidor.Charset);
    Mail.SetIDECharsetCode(Servidor.IdeCharset);
}

// The insurer and client mails share everything but the recipient and their files; mailing an MDF-e again, the
// client mail goes from the company's name alone.
void ComporParaTerceiro(TROZuMail& Mail, const TServidorEmail& Servidor, const TDadosEmailCTe& Dados,
                        const std::string& Endereco, const std::string& Nome, bool Cliente,
                        const std::vector<TAnexo>& Anexos, const TMemoEmail& Memo) {
    const TTextosDocumento& textos = Textos(Dados);
    // The memo starts anew with each insurer or client mail.
    Memo.Limpar();
    Mail.From = Dados.EmailEmpresa;
    const bool soNome = Cliente && Dados.Reenvio && textos.SoNomeNoReenvio;
    Mail.FromName = soNome ? Dados.NomeEmpresa : Dados.NomeEmpresa + " " + Dados.CNPJEmpresa;
    // The client's list goes one recipient per address: under the client's name the sender would keep it whole.
    if (Cliente)
        for (const std::string& entrada : EntradasDaLista(Endereco)) Mail.AddAddress(entrada, Nome);
    else
        Mail.AddAddress(Endereco, Nome);
    // The memo shows the address list as typed, even when the client's was split into several
    // recipients.
    Memo.Linha("from: " + Dados.NomeEmpresa + " host: " + Servidor.Host + " address " + Endereco);
    Mail.Subject = textos.Assunto + Dados.Numero + " " + Dados.NomeEmpresa;
    Mail.AltBody.SetText(CorpoPadrao);
    for (const TAnexo& anexo : Anexos) {
        Anexar(Mail, anexo);
        // Logs the path on disk, not the name the recipient sees.
        Memo.Linha("atached " + anexo.Arquivo);
    }
}

// Takes no memo, so the lines of the mail composed before it stay as they are.
void ComporCopia(TROZuMail& Mail, const TDadosEmailCTe& Dados, const std::vector<TAnexo>& Anexos) {
    const TTextosDocumento& textos = Textos(Dados);
    Mail.From = Dados.EmailEmpresa;
    Mail.FromName = Dados.NomeEmpresa;
    // The company is sender and recipient at once; the client's name stands beside the address to
    // tell whose copy it is.
    Mail.AddAddress(Dados.EmailEmpresa, Dados.RazaoSocial);
    Mail.Subject = textos.AssuntoCopia + Dados.Numero + " " + Dados.RazaoSocial;
    Mail.AltBody.SetText("Copia do email enviada ao cliente " + Dados.RazaoSocial +
                         (Dados.Reenvio ? textos.NaCopiaReenvio : textos.NaCopia) + Dados.Numero);
    for (const TAnexo& anexo : Anexos) Anexar(Mail, anexo);
}

}  // namespace

std::string TDadosEmailCTe::ArquivoXML() const {
    // A path given in XML wins and is not tested here; EnviarEmailCTe checks that the file exists.
    return !XML.empty() ? XML : ArquivoNaPasta(Pasta, Chave + Textos(*this).SufixoXML);
}
std::string TDadosEmailCTe::ArquivoPDF() const {
    if (!PDF.empty()) return PDF;
    // An issue keeps its PDF under the key when the number's name holds an earlier document's (the same number
    // issued in the other environment): that PDF is this document's.
    const std::string daChave = ArquivoNaPasta(Pasta, Chave + Textos(*this).SufixoPDF);
    // Without a key the first name would be the bare suffix, so it is not tried. The fallback for
    // number 12 is "12.PDF", returned whether it exists or not.
    return !Chave.empty() && ArquivoExiste(daChave) ? daChave : ArquivoNaPasta(Pasta, Numero + ".PDF");
}

// Gives the refusal to show the clerk, or an empty string when the list can be mailed.
std::string RecusaEmailCliente(const std::string& Endereco) {
    const std::string naoEnviado = "O e-mail ao cliente não foi enviado: ";
    const std::vector<std::string> entradas = EntradasDaLista(Endereco);
    // A list of nothing but separators and blanks, such as "; ;", counts as empty too.
    if (entradas.empty()) return naoEnviado + "o campo \"Email Cliente\" da nota está vazio.";
    std::vector<std::string> recusadas;
    for (const std::string& entrada : entradas)
        if (!EhEndereco(entrada)) recusadas.push_back(entrada);
    // One bad entry refuses the whole list, so the mail never goes to only some of the recipients
    // typed.
    if (recusadas.empty()) return {};
    return naoEnviado + Citadas(recusadas) + " (campo \"Email Cliente\" da nota) " +
           (recusadas.size() == 1 ? "não é um endereço" : "não são endereços") +
           " de e-mail. Cada endereço precisa de um único \"@\" com texto antes e depois; separe vários com \";\".";
}

// Destinatario is the address for the insurer only: the client's comes from EmailCliente and the
// copy's from EmailEmpresa. True means Send returned, false that the sending was aborted; other
// failures reach the caller as exceptions.
bool EnviarEmailCTe(TROZuMail& Mail, const TServidorEmail& Servidor, const TDadosEmailCTe& Dados, TTipoEmailCTe Tipo,
                    const std::string& Destinatario, const TMemoEmail& Memo) {
    if (Tipo == TTipoEmailCTe::Cliente)
        if (const std::string recusa = RecusaEmailCliente(Dados.EmailCliente); !recusa.empty())
            throw EEmailClienteRecusado(recusa);
    const std::vector<TAnexo> anexos = AnexosDoEmail(Dados, Tipo);
    // Every file is checked before Mail is cleared, so a missing one leaves Mail as it was.
    for (const TAnexo& anexo : anexos)
        if (!ArquivoExiste(anexo.Arquivo))
            throw EArquivoEmailAusente(TextoArquivoAusente(Dados, Tipo, Destinatario, anexo.Arquivo));
    try {
        // Mail may have carried an earlier message, so it is cleared before settings, recipients
        // and files go in.
        Mail.Clear();
        AplicarServidor(Mail, Servidor);
        switch (Tipo) {
            case TTipoEmailCTe::Seguradora:
                ComporParaTerceiro(Mail, Servidor, Dados, Destinatario, Dados.NomeSeguradora, false, anexos, Memo);
                break;
            case TTipoEmailCTe::Cliente:
                ComporParaTerceiro(Mail, Servidor, Dados, Dados.EmailCliente, Dados.RazaoSocial, true, anexos, Memo);
                break;
            case TTipoEmailCTe::Copia:
                ComporCopia(Mail, Dados, anexos);
                break;
        }
        Mail.Send(false);
    } catch (const EAbort&) {
        // Only EAbort, the exception for a quiet stop, becomes false.
        return false;
    }
    return true;
}

// The handlers are copied now: one assigned to Janela later is not seen, so set them before
// calling this. They receive the Trabalhador's mail object, not Janela.
void RelayarEventosEmail(TROZuMail& Trabalhador, const TROZuMail& Janela) {
    // The event is assigned even when Janela has no handler; the test of h then makes it do
    // nothing.
    Trabalhador.OnBeforeMailProcess = [h = Janela.OnBeforeMailProcess](TROZuMail& Mail) {
        if (h) SincronizarPrincipal([&] { h(Mail); });
    };
    Trabalhador.OnMailProcess = [h = Janela.OnMailProcess](TROZuMail& Mail, TMailStatus Status) {
        if (h) SincronizarPrincipal([&] { h(Mail, Status); });
    };
    Trabalhador.OnAfterMailProcess = [h = Janela.OnAfterMailProcess](TROZuMail& Mail) {
        if (h) SincronizarPrincipal([&] { h(Mail); });
    };
    Trabalhador.OnMailException = [h = Janela.OnMailException](TROZuMail& Mail, const std::exception& E,
                                                               bool& ThrowIt) {
        // ThrowIt passes by reference through both lambdas, so the handler's answer gets back to
        // the sender. This relies on SincronizarPrincipal finishing the call before it returns, as
        // do the other captures by reference. Without a handler ThrowIt keeps the value it came
        // with.
        if (h) SincronizarPrincipal([&] { h(Mail, E, ThrowIt); });
    };
}
