/*
 * Joins the message data classes to their writers and readers, and writes the frame elements that
 * the requests share. A request becomes text through a temporary TVFPeEscritor, and a reply's
 * SetXML stores the text and hands it to a temporary TVFPeLeitor, which calls Clear on the object
 * before filling it. The frame classes hold only a reference to the caller's generator, so the
 * order of their calls is the order of the elements in the output.
 */
#include "fiscal/nfe/integrador/pcnVFPe.h"

#include "fiscal/nfe/integrador/pcnVFPeR.h"
#include "fiscal/nfe/integrador/pcnVFPeW.h"
#include "fiscal/xml/pcnGerador.h"

namespace nfe {

namespace {

template <class TPedido>
std::string XMLDoPedido(const TPedido& Pedido) {
    TVFPeEscritor<TPedido> escritor(Pedido);
    // Set before GerarXml, as the option has to be in place while the text is being written.
    escritor.Opcoes().IdentarXML = false;
    escritor.GerarXml();
    return escritor.Gerador.ArquivoFormatoXML;
}

template <class TDados>
void LerTexto(TDados& Dados, const std::string& Texto) {
    // The reader works on Dados by reference, so the results land straight in the caller's object.
    // The outcome of LerXml is not passed on.
    TVFPeLeitor<TDados> leitor(Dados);
    leitor.Leitor.Arquivo = Texto;
    leitor.LerXml();
}

}  // namespace

// Leaves Metodo open, and Parametros too when AdicionarParametros is set; FinalizarMetodo must
// follow on the same generator.
void TMetodo::GerarMetodo(int Valor, const std::string& Componente, const std::string& Metodo) {
    FGerador.wGrupo("Integrador");
    FGerador.wGrupo("Identificador");
    FGerador.wCampo(tcInt, "", "Valor", 1, 99, 1, Valor);
    FGerador.wGrupo("/Identificador");
    FGerador.wGrupo("Componente Nome=\"" + Componente + "\"");
    FGerador.wGrupo("Metodo Nome=\"" + Metodo + "\"");
    if (AdicionarParametros) FGerador.wGrupo("Parametros");
}

// Looks at AdicionarParametros as it is now, not as it was in GerarMetodo. A caller that opens
// Parametros itself must set it to true before this call, or the group stays open.
void TMetodo::FinalizarMetodo() {
    if (AdicionarParametros) FGerador.wGrupo("/Parametros");
    FGerador.wGrupo("/Metodo");
    FGerador.wGrupo("/Componente");
    FGerador.wGrupo("/Integrador");
}

void TConstrutor::GerarConstructor(const std::string& Nome, const std::string& Valor) {
    FGerador.wGrupo("Construtor");
    FGerador.wGrupo("Parametros");
    TParametro(FGerador).GerarParametro(Nome, Valor);
    FGerador.wGrupo("/Parametros");
    FGerador.wGrupo("/Construtor");
}

void TParametro::GerarParametro(const std::string& Nome, const TVariant& Valor, TpcnTipoCampo Tipo,
                                bool ParseTextoXML) {
    FGerador.wGrupo("Parametro");
    FGerador.wCampo(tcStr, "", "Nome", 1, 99, 1, Nome);
    FGerador.wCampo(Tipo, "", "Valor", 1, 99, 1, Valor, "", ParseTextoXML);
    FGerador.wGrupo("/Parametro");
}

// Runs in the constructor and again on each SetAsXMLString, so the fields left out here survive
// reading a request back.
void TEnviarPagamento::Clear() {
    Identificador = 0;
    ChaveAcessoValidador.clear();
    ChaveRequisicao.clear();
    Estabelecimento.clear();
    SerialPOS.clear();
    CNPJ.clear();
    IcmsBase = 0;
    ValorTotalVenda = 0;
}

std::string TEnviarPagamento::AsXMLString() const { return XMLDoPedido(*this); }
void TEnviarPagamento::SetAsXMLString(const std::string& Texto) { LerTexto(*this, Texto); }
std::string TStatusPagamento::AsXMLString() const { return XMLDoPedido(*this); }
std::string TVerificarStatusValidador::AsXMLString() const { return XMLDoPedido(*this); }
std::string TRespostaFiscal::AsXMLString() const { return XMLDoPedido(*this); }

// FXML is left alone: SetXML stores it before the reader calls Clear.
void TRespostaPagamento::Clear() {
    IntegradorResposta.Clear();
    IDPagamento = 0;
    Mensagem.clear();
    StatusPagamento.clear();
    Retorno.clear();
}

void TRespostaStatusPagamento::Clear() {
    IntegradorResposta.Clear();
    Retorno.clear();
}

void TRespostaVerificarStatusValidador::Clear() {
    // The assignment below replaces the whole object, FXML included, so the text that SetXML has
    // just stored is carried across it.
    const std::string xml = FXML;
    *this = TRespostaVerificarStatusValidador();
    FXML = xml;
}

void TRetornoRespostaFiscal::Clear() {
    IntegradorResposta.Clear();
    IdRespostaFiscal.clear();
}

void TRespostaPagamento::SetXML(const std::string& Texto) {
    FXML = Texto;
    LerTexto(*this, Texto);
}

void TRespostaStatusPagamento::SetXML(const std::string& Texto) {
    FXML = Texto;
    LerTexto(*this, Texto);
}

void TRespostaVerificarStatusValidador::SetXML(const std::string& Texto) {
    FXML = Texto;
    LerTexto(*this, Texto);
}

void TRetornoRespostaFiscal::SetXML(const std::string& Texto) {
    FXML = Texto;
    LerTexto(*this, Texto);
}

}  // namespace nfe
