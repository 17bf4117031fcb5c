#pragma once

#include <string>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/xml/pcnLeitor.h"

namespace cte {

// Reads the XML text of one CT-e, CT-e OS or GTV-e (signed alone or inside its processed wrapper) back into a
// TCTe. It searches the text with TLeitor, group by group in a fixed order, taking the first element of each
// tag; it does not validate, check the signature or the key, or look at the root or the model code.
//
// The model is not owned and must outlive the reader. LerXml never clears it: a group present in the text
// overwrites every field its step reads (absent tags give '', 0, the zero date or the code's fallback); groups
// and fields absent from the text keep their values. Codes missing from their tables read as the table's
// first value. The text enters through the one entry of outside XML (ConteudoXMLExterno of XmlExterno.h): a
// document type declaration, an oversized text or text node or too deep a nesting is refused with its
// EROZuException ("CT-e: ..."), and comments and processing instructions are never read; date-times keep the
// local time written, and their UTC offsets go to infCTe.Fusos, so their instants stay; a document without a
// complement has no delivery forecast (Entrega not informed).
//
// LerXml raises EROZuException for a text refused at the entry, "Não encontrei o atributo: Id" (an infCte Id
// without digits) or "Não encontrei o atributo: versao" (a version that is absent or no number), and lets
// EConvertError pass for cCT, CFOP or mod of ide and cUnid of the cargo quantities that are not whole numbers,
// delivery times that are not times and malformed dates. Nothing is rolled back: what was stored before the
// failing field stays in the model. A text cut short or broken anywhere (but refused by none of the entry's
// rules) reads what it holds or raises one of these; it never reads out of bounds.
class TCTeR {
public:
    explicit TCTeR(TCTe& AOwner) : CTe(AOwner) {}
    TCTeR(const TCTeR&) = delete;
    TCTeR& operator=(const TCTeR&) = delete;

    TLeitor Leitor;  // the caller puts the whole document text into Leitor.Arquivo
    TCTe& CTe;

    // Reads Leitor.Arquivo into CTe; true or an exception.
    bool LerXml();

private:
    // Identification and its payer groups.
    void LerIde();
    void LerToma03();
    void LerToma4();
    // Complement.
    void LerCompl();
    void LerEntrega();
    void LerObservacoes(const TListaLayout& Lista, const TCampoLayout& xTexto, TObsContCollection& Itens);
    // Parties.
    void LerEmit();
    void LerToma();
    void LerRem();
    void LerDocumentosRem();
    void LerExped();
    void LerReceb();
    void LerDest();
    void LerOrigem();
    void LerDestino();
    void LerDetGTV();
    // Service values and taxes.
    void LerVPrest();
    void LerImp();
    void LerICMS();
    // Content of a normal CT-e (pcteCTeR_norm.cpp): its sub-groups are found anywhere inside infCTeNorm.
    void LerInfCTeNorm();
    void LerInfServico();
    void LerInfDocRef();
    void LerInfCarga();
    void LerInfDoc();
    template <class Documento>
    void LerUnidades(Documento& Item);
    void LerDocAnt();
    void LerSeg();
    void LerPeri();
    void LerVeicNovos();
    void LerCobr();
    void LerInfGTVe();
    void LerInfCteSub();
    void LerInfGlobalizado();
    void LerInfServVinc();
    // Modal groups (pcteCTeR_modais.cpp): every one present is read, whatever ide.modal says.
    void LerRodo();
    void LerRodoOS();
    void LerAereo();
    void LerAquav();
    void LerFerrov();
    void LerDuto();
    void LerMultimodal();
    // Closing groups.
    void LerInfCteComp();
    void LerInfCteAnu();
    void LerAutXML();
    void LerInfRespTec();
    void LerAssinatura();
    void LerInfCTeSupl();
    void LerProtCTe();

    bool Versao300() const { return CTe.infCTe.versao >= 3.0; }
};

}  // namespace cte
