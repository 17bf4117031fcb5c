#include "app/base/EmailsCTe.h"

#include <exception>

#include "app/base/ListasArquivos.h"
#include "fiscal/dfe/FilaPrincipal.h"
#include "fiscal/dfe/ROZuMail.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace {

constexpr const char* CorpoPadrao = "Email Automatico. Seguem Arquivos Danfe e Xml em Anexo. Não responda a este email";

// What each kind of document changes in the mails.
struct TTextosDocumento {
    const char* SufixoXML;
    const char* SufixoPDF;
    const char* Assunto;
    const char* AssuntoCopia;
    const char* NaCopia;         // the document as the copy's body names it
    const char* NaCopiaReenvio;  // the same, mailing again
    const char* FalhaXMLReenvio;
    bool SoNomeNoReenvio;  // the client mail sent again goes from the company's name without its CNPJ
};

constexpr TTextosDocumento TextosCTe{"-cte.xml", "-cte.pdf", "Envio de CTE N° ", "Envio de copia da NF N° ",
                                     " CTE ",    " NF ",     "erro addd xml",    false};
constexpr TTextosDocumento TextosMDFe{"-mdfe.xml", "-mdfe.pdf", "Envio de MDFE N° ",  "Envio de copia da MDFE N° ",
                                      " MDFE ",    " MDFE ",    "erro addd mdfe.xml", true};

const TTextosDocumento& Textos(const TDadosEmailCTe& Dados) {
    return Dados.Documento == TDocumentoEmail::MDFe ? TextosMDFe : TextosCTe;
}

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

// A missing file goes through the component's failure hook first; the mail still goes, without it.
void AnexarOuAvisar(TROZuMail& Mail, const std::string& Arquivo, const char* Descricao, const char* Falha,
                    const TMemoEmail& Memo) {
    try {
        Mail.AddAttachment(Arquivo, Descricao, adInline);
        Memo.Linha("atached " + Arquivo);
    } catch (const std::exception&) {
        Memo.Linha(Falha);
    }
}

// The insurer and client mails share everything but the recipient and, mailing again, the client's PDF.
void ComporParaTerceiro(TROZuMail& Mail, const TServidorEmail& Servidor, const TDadosEmailCTe& Dados,
                        const std::string& Endereco, const std::string& Nome, bool ComPDF, const TMemoEmail& Memo) {
    const TTextosDocumento& textos = Textos(Dados);
    Memo.Limpar();
    Mail.From = Dados.EmailEmpresa;
    Mail.FromName = ComPDF && textos.SoNomeNoReenvio ? Dados.NomeEmpresa : Dados.NomeEmpresa + " " + Dados.CNPJEmpresa;
    Mail.AddAddress(Endereco, Nome);
    Memo.Linha("from: " + Dados.NomeEmpresa + " host: " + Servidor.Host + " address " + Endereco);
    Mail.Subject = textos.Assunto + Dados.Numero + " " + Dados.NomeEmpresa;
    Mail.AltBody.SetText(CorpoPadrao);
    if (ComPDF) AnexarOuAvisar(Mail, Dados.ArquivoPDF(), "DANFE", "erro addd danfe", Memo);
    AnexarOuAvisar(Mail, Dados.ArquivoXML(), "XML", ComPDF ? textos.FalhaXMLReenvio : "erro addd xml", Memo);
}

void ComporCopia(TROZuMail& Mail, const TDadosEmailCTe& Dados) {
    const TTextosDocumento& textos = Textos(Dados);
    Mail.From = Dados.EmailEmpresa;
    Mail.FromName = Dados.NomeEmpresa;
    Mail.AddAddress(Dados.EmailEmpresa, Dados.RazaoSocial);
    Mail.Subject = textos.AssuntoCopia + Dados.Numero + " " + Dados.RazaoSocial;
    Mail.AltBody.SetText("Copia do email enviada ao cliente " + Dados.RazaoSocial +
                         (Dados.Reenvio ? textos.NaCopiaReenvio : textos.NaCopia) + Dados.Numero);
    Mail.AddAttachment(Dados.ArquivoPDF(), "DANFE", adInline);
    Mail.AddAttachment(Dados.ArquivoXML(), "XML", adInline);
}

}  // namespace

std::string TDadosEmailCTe::ArquivoXML() const { return ArquivoNaPasta(Pasta, Chave + Textos(*this).SufixoXML); }
std::string TDadosEmailCTe::ArquivoPDF() const {
    if (!PDF.empty()) return PDF;
    // An issue keeps its PDF under the key when the number's name holds an earlier document's (the same number
    // issued in the other environment): that PDF is this document's.
    const std::string daChave = ArquivoNaPasta(Pasta, Chave + Textos(*this).SufixoPDF);
    return !Chave.empty() && ArquivoExiste(daChave) ? daChave : ArquivoNaPasta(Pasta, Numero + ".PDF");
}

bool EnviarEmailCTe(TROZuMail& Mail, const TServidorEmail& Servidor, const TDadosEmailCTe& Dados, TTipoEmailCTe Tipo,
                    const std::string& Destinatario, const TMemoEmail& Memo) {
    try {
        Mail.Clear();
        AplicarServidor(Mail, Servidor);
        switch (Tipo) {
            case TTipoEmailCTe::Seguradora:
                ComporParaTerceiro(Mail, Servidor, Dados, Destinatario, Dados.NomeSeguradora, false, Memo);
                break;
            case TTipoEmailCTe::Cliente:
                ComporParaTerceiro(Mail, Servidor, Dados, Dados.EmailCliente, Dados.RazaoSocial, Dados.Reenvio, Memo);
                break;
            case TTipoEmailCTe::Copia:
                ComporCopia(Mail, Dados);
                break;
        }
        Mail.Send(false);
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

void RelayarEventosEmail(TROZuMail& Trabalhador, const TROZuMail& Janela) {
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
        if (h) SincronizarPrincipal([&] { h(Mail, E, ThrowIt); });
    };
}
