/*
 * Keeps a printing component and an NF-e component pointing at each other, answers print
 * operations a layout has not overridden with an exception, and turns invoice fields into the
 * texts of a layout's columns and notes. AjustarPastaPDF reads the link that SetROZuNFe made, and
 * Notification drops it when the other component goes away. The formatters work from their
 * arguments and the public option fields and store nothing, so their order of calls is free once
 * the options are set. Several call other virtual ones, so overriding SeparadorDetalhamentos, for
 * example, also changes the item texts built with it.
 */
#include "fiscal/nfe/ROZuDFeDANFeReport.h"

#include "fiscal/dfe/ROZuDFeLigacao.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

bool ItemValido(const TNFe& NFe, int Item) { return Item >= 0 && Item < NFe.Det.Count(); }

// The first text, and on a second line the other one when it is not empty.
std::string DuasLinhas(const std::string& Primeira, const std::string& Segunda) {
    // The line break comes only with a second text, so a single value has no empty line under it.
    return Segunda.empty() ? Primeira : Primeira + "\r\n" + Segunda;
}

// Each item's text joined by ";" and closed by "; "; '' for no items.
template <class TLista, class FTexto>
std::string Enumerar(const TLista& Lista, FTexto Texto) {
    std::string resultado;
    // This flag, not an empty resultado, tells whether an item came before, so an item with an
    // empty text still gets its separators. Fields A with text 1 and B with text 2 give "A: 1;B:
    // 2; ".
    bool primeiro = true;
    for (const auto& item : Lista) {
        if (!primeiro) resultado += ';';
        resultado += Texto(item);
        primeiro = false;
    }
    return primeiro ? "" : resultado + "; ";
}

template <class TLista>
std::string CamposObservacao(const TLista& Lista) {
    return Enumerar(Lista, [](const TobsItem& O) { return O.xCampo + ": " + O.xTexto; });
}

}  // namespace

void TROZuDFeDANFeReport::SetROZuNFe(TROZuComponent* AValue) {
    // ParceiroDoTipo runs while the arguments are evaluated, before TrocarLigacao starts, so a
    // component of the wrong type raises with FROZuNFe still untouched. The two lambdas read and
    // set the other side's pointer; TROZuNFe::SetDANFE passes the mirror pair.
    TrocarLigacao(
        *this, FROZuNFe, ParceiroDoTipo<TROZuNFe, EROZuNFeException>(AValue, "ROZuDANFE.NFE deve ser do tipo TROZuNFe"),
        [](TROZuNFe& N) { return N.DANFE(); }, [](TROZuNFe& N, TROZuDFeDANFeReport* D) { N.SetDANFE(D); });
}

void TROZuDFeDANFeReport::Notification(TROZuComponent* AComponent, TOperation Operation) {
    TROZuDFeReport::Notification(AComponent, Operation);
    // Without this the pointer would outlive a destroyed component, and AjustarPastaPDF, which
    // tests it only for null, would use freed memory.
    SoltarSeRemovido(FROZuNFe, AComponent, Operation);
}

void TROZuDFeDANFeReport::SetTipoDANFE(TpcnTipoImpressao Valor) { FTipoDANFE = Valor; }

void TROZuDFeDANFeReport::NaoImplementado(const char* Operacao) const {
    // NomeClasse is virtual, so the message names the concrete layout that lacks the operation.
    throw EROZuNFeException(std::string(Operacao) + " não implementado em: " + NomeClasse());
}

void TROZuDFeDANFeReport::ImprimirDANFECancelado(const TNFe* ANFe) {
    // Set before the virtual call, so that the layout's own ImprimirDANFE can read it while it
    // prints.
    Cancelada = true;
    try {
        ImprimirDANFE(ANFe);
    } catch (...) {
        // A flag left on after a failure would mark the next, valid document as cancelled.
        Cancelada = false;
        throw;
    }
    Cancelada = false;
}

void TROZuDFeDANFeReport::ImprimirDANFE(const TNFe*) { NaoImplementado("ImprimirDANFE"); }
void TROZuDFeDANFeReport::ImprimirDANFEResumido(const TNFe*) { NaoImplementado("ImprimirDANFEResumido"); }
void TROZuDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
// The file and stream forms do not forward to each other: a layout that overrides one still raises
// on the other. In C++ that override also hides the other overload from calls made through the
// layout's own type.
void TROZuDFeDANFeReport::ImprimirDANFEPDF(std::ostream&, const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TROZuDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) { NaoImplementado("ImprimirDANFEResumidoPDF"); }
void TROZuDFeDANFeReport::ImprimirDANFEResumidoPDF(std::ostream&, const TNFe*) {
    NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TROZuDFeDANFeReport::ImprimirEVENTO(const TNFe*) { NaoImplementado("ImprimirEVENTO"); }
void TROZuDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TROZuDFeDANFeReport::ImprimirEVENTOPDF(std::ostream&, const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TROZuDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*) { NaoImplementado("ImprimirINUTILIZACAO"); }
void TROZuDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) { NaoImplementado("ImprimirINUTILIZACAOPDF"); }
void TROZuDFeDANFeReport::ImprimirINUTILIZACAOPDF(std::ostream&, const TNFe*) {
    NaoImplementado("ImprimirINUTILIZACAOPDF");
}

// --- PDF folder ---

std::string TROZuDFeDANFeReport::AjustarPastaPDF(const std::string& Pasta) {
    // The null test must come first, and the list must hold an invoice before Items(0) is read.
    // With several loaded, the first alone decides issuer, model and date.
    if (!FROZuNFe || FROZuNFe->NotasFiscais().Empty()) return Pasta;
    const TNFe& nfe = FROZuNFe->NotasFiscais().Items(0).NFe;
    TArquivosConfNFe& arquivos = FROZuNFe->Configuracoes().Arquivos();
    const TDateTime data = arquivos.EmissaoPathNFe ? nfe.Ide.dEmi : Now();
    const std::string literal = arquivos.AdicionarLiteral ? arquivos.NomeModelo(nfe.Ide.modelo) : "";
    return arquivos.GetPath(Pasta, literal, nfe.Emit.CNPJCPF, nfe.Emit.IE, data, literal);
}

// --- Formatters ---

std::string TROZuDFeDANFeReport::SeparadorDetalhamentos() { return QuebraLinhaEmDetalhamentos ? "\r\n" : " - "; }

std::string TROZuDFeDANFeReport::ManterCodigo(const std::string& scEAN, const std::string& scProd) {
    const std::string ean = Trim(scEAN);
    // The comparison with "SEM GTIN" is exact and case-sensitive, made after trimming.
    if (ImprimeCodigoEan && !ean.empty() && ean != "SEM GTIN") return ean;
    return Trim(scProd);
}

std::string TROZuDFeDANFeReport::ManterNomeImpresso(const std::string& sXNome, const std::string& sXFant) {
    return ImprimeNomeFantasia && !sXFant.empty() ? sXFant : sXNome;
}

std::string TROZuDFeDANFeReport::ManterUnidades(const std::string& sUCom, const std::string& sUTrib) {
    return DuasLinhas(Trim(sUCom), Trim(sUTrib));
}

std::string TROZuDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib) {
    // A taxable quantity of 0, the default, becomes an empty text, which DuasLinhas leaves out.
    return DuasLinhas(FormatarQuantidade(dQCom, true), dQTrib > 0 ? FormatarQuantidade(dQTrib, true) : "");
}

std::string TROZuDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib) {
    return DuasLinhas(FormatarValorUnitario(dVCom), dVTrib > 0 ? FormatarValorUnitario(dVTrib) : "");
}

std::string TROZuDFeDANFeReport::ManterVprod(double dVProd, double dvDesc) {
    // With ImprimeTotalLiquido, a value of 1000 and a discount of 100 print as 900,00; without it,
    // as 1.000,00.
    return FormatarDecimalBR("", ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

std::string TROZuDFeDANFeReport::ManterdvTotTrib(double dvTotTrib) {
    return FormatarDecimalBR("", ExibeTotalTributosItem ? dvTotTrib : 0);
}

std::string TROZuDFeDANFeReport::ManterCst(TpcnCRT dCRT, TpcnCSOSNIcms dCSOSN, TpcnCSTIcms dCST) {
    return dCRT == crtSimplesNacional ? CSOSNIcmsToStr(dCSOSN) : CSTIcmsToStr(dCST);
}

std::string TROZuDFeDANFeReport::TrataDocumento(const std::string& sCNPJCPF) {
    if (sCNPJCPF.empty()) return "";
    // The length alone tells the two apart, so the document must come as bare digits: a CPF with
    // its punctuation also has 14 characters and would be labelled CNPJ.
    return (sCNPJCPF.size() == 14 ? " CNPJ: " : " CPF: ") + MascararCNPJouCPF(sCNPJCPF);
}

std::string TROZuDFeDANFeReport::ManterinfAdProd(const TNFe& aNFE, int inItem) {
    if (ExibeInforAdicProduto != infDescricao || !ItemValido(aNFE, inItem)) return "";
    const std::string separador = SeparadorDetalhamentos();
    // Trimming comes first, so a text of blanks ends up empty and adds no lone separator to the
    // description. With line breaks off, "Lote 1;Val 2" returns " - Lote 1 - Val 2".
    const std::string texto = StringReplace(Trim(aNFE.Det.Items(inItem).infAdProd), ";", separador);
    return texto.empty() ? "" : separador + texto;
}

std::string TROZuDFeDANFeReport::ManterXProd(const TNFe& aNFE, int inItem) {
    // Checked here as well because xProd is read before ManterinfAdProd makes its own check.
    if (!ItemValido(aNFE, inItem)) return "";
    return aNFE.Det.Items(inItem).Prod.xProd + ManterinfAdProd(aNFE, inItem);
}

// ManterInfAdFisco looks at infCpl itself, not at this result, so an override that adds or drops
// text here does not change the separator placed there.
std::string TROZuDFeDANFeReport::ManterInfCompl(const TNFe& ANFe) { return ANFe.InfAdic.infCpl; }

std::string TROZuDFeDANFeReport::ManterInfAdFisco(const TNFe& ANFe) {
    const std::string& fisco = ANFe.InfAdic.infAdFisco;
    // The empty test must stay ahead of back(), which is undefined on an empty string.
    if (fisco.empty() || ANFe.InfAdic.infCpl.empty() || fisco.back() == ';') return fisco;
    return fisco + "; ";
}

std::string TROZuDFeDANFeReport::ManterInfContr(const TNFe& ANFe) {
    // The option governs the taxpayer's fields only; ManterObsFisco lists those of the tax
    // authority regardless.
    return ImprimeInfContr ? CamposObservacao(ANFe.InfAdic.obsCont) : "";
}

std::string TROZuDFeDANFeReport::ManterObsFisco(const TNFe& ANFe) { return CamposObservacao(ANFe.InfAdic.obsFisco); }

std::string TROZuDFeDANFeReport::ManterProcreferenciado(const TNFe& ANFe) {
    return Enumerar(ANFe.InfAdic.procRef, [](const TprocRefCollectionItem& P) {
        return "PROCESSO OU ATO CONCESSÓRIO Nº: " + P.nProc + " - ORIGEM: " + IndicadorProcessoToDescricao(P.indProc);
    });
}

}  // namespace nfe
