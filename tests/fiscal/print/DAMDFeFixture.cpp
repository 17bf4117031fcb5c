/*
 * Supplies the DAMDFE tests with an authorized road manifest, registered events and access to what
 * the layouts draw. DocumentoDAMDFe fills the manifest and runs the writer once to set its key,
 * and TrocarCTe can then change how many CT-e it lists. DAMDFeTeste either writes PDFs or captures
 * prepared pages through the recording print service, and the text helpers search those pages.
 * Nothing is sent to a real printer when pages are captured.
 */
#include "DAMDFeFixture.h"

#include "DACTeFixture.h"
#include "MDFeFixture.h"
#include "TestPaths.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "fiscal/print/ROZuMDFeDAEventoRLRetrato.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace damdfe_teste {
using namespace mdfe;

TMDFe DocumentoDAMDFe(int nMDF, const std::function<void(TMDFe&)>& Ajuste) {
    TMDFe m;
    mdfe_teste::PreencherTudo(m, moRodoviario, 3.0);
    m.Ide.nMDF = nMDF;
    mdfe_teste::PreencherProtocolo(m.procMDFe);
    m.infMDFeSupl.qrCodMDFe = TextoQRCode;
    m.tot.qCarga = 1500.5;
    // The caller's changes come after all the fixture values, so they can override any of them,
    // and before the writer, so the key reflects them.
    if (Ajuste) Ajuste(m);
    TMDFeW escritor(m);
    mdfe_teste::PrepararEscritor(escritor);
    escritor.GerarXml();
    return m;
}

// Numero enters the key twice, as the document number and inside the code: for 7 the code is
// 10000007. Keys of different numbers therefore differ in both places.
std::string ChaveCTe(int Numero) {
    return MontarChaveAcesso(31, EncodeDate(2024, 3, 1), "12345678000195", 1, Numero, 1, 10000000 + Numero, 57, -1);
}

// The manifest must already have an unloading municipality. Its CT-e list alone is replaced, so
// NF-e or other municipalities stay as they are, and the manifest's own key is not rebuilt.
void TrocarCTe(TMDFe& MDFe, int Quantidade) {
    TinfMunDescargaCollectionItem& municipio = MDFe.infDoc.infMunDescarga.Items(0);
    municipio.infCTe.Clear();
    for (int i = 1; i <= Quantidade; ++i) municipio.infCTe.New().chCTe = ChaveCTe(i);
    // The total is kept in step with the new list, and counts this municipality's CT-e alone.
    MDFe.tot.qCTe = Quantidade;
}

TInfEventoCollectionItem Evento(TpcnTpEvento Tipo, const std::string& Chave, TpcnTipoAmbiente tpAmb) {
    TInfEventoCollectionItem item;
    TInfEvento& ev = item.InfEvento;
    ev.tpAmb = tpAmb;
    ev.CNPJCPF = "12345678000195";
    ev.chMDFe = Chave;
    ev.dhEvento = EncodeDateTime(2024, 3, 10, 9, 0, 0);
    ev.tpEvento = Tipo;
    ev.nSeqEvento = 1;
    // The kind has to be stored before TipoEvento is called for the Id. SomenteDigitos strips
    // anything but digits from the key, so Chave may carry a prefix.
    ev.Id = "ID" + ev.TipoEvento() + SomenteDigitos(Chave) + "01";
    // The detail is filled alike whatever the kind: closing, driver, loading and document values
    // are all present, and the layout under test has to pick those that belong to the event.
    TDetEvento& d = ev.detEvento;
    d.nProt = "931240000000123";
    d.xJust = "Viagem cancelada pelo contratante";
    d.dtEnc = EncodeDate(2024, 3, 10);
    d.cUF = 35;
    d.cMun = 3550308;
    d.xNome = "MARIA DE SOUZA";
    d.CPF = "98765432100";
    d.cMunCarrega = 3106200;
    d.xMunCarrega = "BELO HORIZONTE";
    TInfDocCollectionItem& doc = d.infDoc.New();
    doc.cMunDescarga = 3550308;
    doc.xMunDescarga = "SAO PAULO";
    doc.chNFe = "31240312345678000195550010000000451000000450";
    TRetInfEvento& ret = item.RetInfEvento;
    ret.tpAmb = tpAmb;
    ret.cStat = 135;
    ret.xMotivo = "Evento registrado e vinculado a MDF-e";
    // The reply holds the key as bare digits, while the event keeps Chave exactly as it was given.
    ret.chMDFe = SomenteDigitos(Chave);
    ret.nSeqEvento = 1;
    ret.nProt = "931240000000200";
    ret.dhRegEvento = EncodeDateTime(2024, 3, 10, 9, 0, 5);
    return item;
}

// Pages count from 1 here and from 0 in the document, hence the subtraction; a Pagina of 0 is not
// valid.
std::vector<std::string> Textos(const TDocumentoPreparado& Documento, int Pagina) {
    std::vector<std::string> textos;
    for (const TItemPreparado& item : Documento.Paginas.at(Pagina - 1).Itens)
        if (item.Tipo == TTipoItem::Texto) textos.push_back(item.Texto);
    return textos;
}

bool TemTexto(const std::vector<std::string>& Linhas, const std::string& Linha) {
    for (const std::string& l : Linhas)
        if (l == Linha) return true;
    return false;
}

// Returns the whole items and not just their texts, so a test can also check position and font,
// and finds each occurrence of a text drawn more than once.
std::vector<TItemPreparado> ItensComTexto(const TDocumentoPreparado& Documento, int Pagina, const std::string& Texto) {
    std::vector<TItemPreparado> itens;
    for (const TItemPreparado& item : Documento.Paginas.at(Pagina - 1).Itens)
        if (item.Tipo == TTipoItem::Texto && item.Texto == Texto) itens.push_back(item);
    return itens;
}

void DAMDFeTeste::SetUp() {
    GarantirAplicacaoQt();
    pasta = PastaTemporariaTeste();
    damdfe.MostraPreview = false;
    // The layout's own margins, so that the prepared page and the written one agree.
    damdfe.MargemSuperior = damdfe.MargemInferior = damdfe.MargemEsquerda = damdfe.MargemDireita = 7;
}

std::string DAMDFeTeste::Pdf(const TMDFe& MDFe, const std::string& Nome) {
    const std::string arquivo = pasta + "/" + Nome + ".pdf";
    TfrlDAMDFeRLRetrato::SalvarPDF(damdfe, MDFe, arquivo);
    return arquivo;
}

std::string DAMDFeTeste::PdfEvento(const TInfEventoCollectionItem& Evento, const TMDFe* MDFe, const std::string& Nome) {
    const std::string arquivo = pasta + "/" + Nome + ".pdf";
    TfrmMDFeDAEventoRLRetrato::SalvarPDF(damdfe, Evento, MDFe, arquivo);
    return arquivo;
}

TDocumentoPreparado DAMDFeTeste::Preparado(const TMDFe& MDFe) {
    // Earlier requests are dropped so that the first one recorded is the one made by this call.
    servico->Pedidos.clear();
    TfrlDAMDFeRLRetrato::Imprimir(damdfe, {&MDFe});
    // The document is copied out before the list is cleared, since clearing destroys the recorded
    // request that holds it.
    TDocumentoPreparado documento = servico->Pedidos.at(0).Documento;
    servico->Pedidos.clear();
    return documento;
}

TDocumentoPreparado DAMDFeTeste::EventoPreparado(const TInfEventoCollectionItem& Evento, const TMDFe* MDFe) {
    servico->Pedidos.clear();
    // The event layout goes through the same recording service, so this follows the same order as
    // Preparado: clear, print, copy, clear.
    TfrmMDFeDAEventoRLRetrato::Imprimir(damdfe, Evento, MDFe);
    TDocumentoPreparado documento = servico->Pedidos.at(0).Documento;
    servico->Pedidos.clear();
    return documento;
}

std::string DAMDFeTeste::Codigos(const std::string& Arquivo, const std::string& Nome) {
    // At 300 dpi the page image is written under Nome. This step is outside the try, so a
    // rendering failure is not mistaken for a page without codes.
    const std::string png = RenderizarPagina(Arquivo, 1, 300, Nome);
    try {
        return LerCodigos(png);
    } catch (const std::exception&) {
        return "";  // zbarimg fails when it finds no symbol
    }
}

}  // namespace damdfe_teste
