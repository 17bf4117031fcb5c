#pragma once

// The printing component of the NF-e: the contract between the NF-e component and a layout component that
// prints, or saves as PDF, the auxiliary document (DANFE), the event document and the inutilization document.
// It adds to the printed-document base the two-way link with an NF-e component, the NF-e print options, the PDF
// folder split like the XML folders of that component, and the text formatters a layout builds its columns and
// notes with. The print operations raise here; a layout component overrides them. Texts are UTF-8. Not
// thread-safe.

#include <iosfwd>
#include <string>

#include "fiscal/print/base/ROZuDFeReport.h"
#include "fiscal/xml/pcnConversao.h"

namespace nfe {

class TNFe;
class TROZuNFe;

// How the approximate tax amounts are shown.
enum TpcnTributos : uint8_t { trbNenhum, trbNormal, trbSeparadamente };
// Where an item's additional information goes.
enum TinfAdcProd : uint8_t { infNenhum, infDescricao, infSeparadamente };

class TROZuDFeDANFeReport : public TROZuDFeReport {
public:
    TROZuDFeDANFeReport() = default;

    // The linked NF-e component, kept in step with its DANFE. Setting a component that is no TROZuNFe raises
    // EROZuNFeException "ROZuDANFE.NFE deve ser do tipo TROZuNFe" and keeps the current link; null unlinks. The
    // component must not be destroyed while it is being set.
    TROZuNFe* ROZuNFe() const { return FROZuNFe; }
    void SetROZuNFe(TROZuComponent* AValue);

    TpcnTipoImpressao TipoDANFE() const { return FTipoDANFE; }
    virtual void SetTipoDANFE(TpcnTipoImpressao Valor);

    bool QuebraLinhaEmDetalhamentos = true;  // details separated by line breaks, else by " - "
    bool ImprimeTotalLiquido = false;        // an item's value net of its discount
    TpcnTributos ImprimeTributos = trbNormal;
    bool ExibeICMSDesoneradoComoDesconto = false;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = infDescricao;
    bool ImprimeCodigoEan = false;  // the item's EAN instead of its product code
    bool ImprimeInfContr = true;    // the taxpayer's observation fields
    bool ImprimeNomeFantasia = false;

    std::string Protocolo;   // printed instead of the document's own
    bool Cancelada = false;  // true only while ImprimirDANFECancelado prints
    double vTribFed = 0;
    double vTribEst = 0;
    double vTribMun = 0;
    std::string FonteTributos;
    std::string ChaveTributos;

    // Null means the documents of the linked component (the DANFE operations), its queued events or its
    // inutilization request. Each raises EROZuNFeException "<operation> não implementado em: <class name>"
    // here; a stream form gives the name of its file form.
    virtual void ImprimirDANFE(const TNFe* ANFe = nullptr);
    // Prints ImprimirDANFE with Cancelada set, cleared afterwards also when it throws.
    virtual void ImprimirDANFECancelado(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumido(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTO(const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);

    // The class name the print operations report; a derived component gives its own.
    virtual std::string NomeClasse() const { return "TROZuDFeDANFeReport"; }

    // --- Formatters ---

    // CR LF with QuebraLinhaEmDetalhamentos, else " - ".
    virtual std::string SeparadorDetalhamentos();
    // The trimmed EAN with ImprimeCodigoEan when it is neither empty nor "SEM GTIN", else the trimmed product code.
    virtual std::string ManterCodigo(const std::string& scEAN, const std::string& scProd);
    // The trade name with ImprimeNomeFantasia when there is one, else the name.
    virtual std::string ManterNomeImpresso(const std::string& sXNome, const std::string& sXFant);
    // The commercial value, and on a second line the taxable one when it is given (text) or above 0 (numbers).
    virtual std::string ManterUnidades(const std::string& sUCom, const std::string& sUTrib);
    virtual std::string ManterQuantidades(double dQCom, double dQTrib = 0);
    virtual std::string ManterValoresUnitarios(double dVCom, double dVTrib = 0);
    // The notes of the tax authority, followed by "; " when complementary notes follow (unless it ends in ";").
    virtual std::string ManterInfAdFisco(const TNFe& ANFe);
    // " CNPJ: " (14 characters) or " CPF: " and the masked document; '' for ''.
    virtual std::string TrataDocumento(const std::string& sCNPJCPF);
    // With infDescricao, the item's trimmed additional information with ";" as separators, after one separator;
    // '' otherwise and for an index out of range (items from 0).
    virtual std::string ManterinfAdProd(const TNFe& aNFE, int inItem);
    virtual std::string ManterInfCompl(const TNFe& ANFe);
    // "<field>: <text>" per item, joined by ";" and closed by "; "; '' without items (and for the taxpayer's
    // fields, without ImprimeInfContr).
    virtual std::string ManterInfContr(const TNFe& ANFe);
    virtual std::string ManterObsFisco(const TNFe& ANFe);
    // "PROCESSO OU ATO CONCESSÓRIO Nº: <number> - ORIGEM: <origin>" per process, joined the same way.
    virtual std::string ManterProcreferenciado(const TNFe& ANFe);
    // The item's value (net of the discount with ImprimeTotalLiquido) with two decimals, "," and ".".
    virtual std::string ManterVprod(double dVProd, double dvDesc);
    // The item's approximate taxes with ExibeTotalTributosItem, else 0, the same way.
    virtual std::string ManterdvTotTrib(double dvTotTrib);
    // The CSOSN code under the simple regime, the CST code under any other.
    virtual std::string ManterCst(TpcnCRT dCRT, TpcnCSOSNIcms dCSOSN, TpcnCSTIcms dCST);
    // The item's description followed by ManterinfAdProd; '' for an index out of range.
    std::string ManterXProd(const TNFe& aNFE, int inItem);

protected:
    // With a linked component that holds invoices: the folder below Pasta that the component's file settings
    // give the first one (its issuer's CNPJ and IE, its emission date or today, its model's literal), created;
    // otherwise Pasta unchanged.
    std::string AjustarPastaPDF(const std::string& Pasta) override;
    void Notification(TROZuComponent* AComponent, TOperation Operation) override;

private:
    [[noreturn]] void NaoImplementado(const char* Operacao) const;

    TROZuNFe* FROZuNFe = nullptr;
    TpcnTipoImpressao FTipoDANFE = tiRetrato;
};

}  // namespace nfe
