#pragma once

#include <string>

#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/xml/pcnLeitor.h"

namespace nfe {

// Reads the XML text of one NF-e or NFC-e of layouts 2.00, 3.10 and 4.00, bare or inside nfeProc, into a TNFe.
// It searches the text with TLeitor group by group in a fixed order, taking the first element of each tag found
// anywhere inside its group (tags compared without case); it does not look at the root, validate or verify the
// signature. Element names with a namespace prefix are not recognised. The text enters through the one entry of
// outside XML (ConteudoXMLExterno of XmlExterno.h): a document type declaration, an oversized text or text node
// or too deep a nesting is refused with its EROZuException ("NF-e: ..."), and comments and processing
// instructions are never read, by the items' cut either.
//
// The model is not owned and must outlive the reader. LerXml never clears it as a whole: a group present in the
// text overwrites every field its step reads (absent tags give '', 0, the zero date or the code's fallback); a
// single group absent from the text keeps its values, and a list is emptied only when its step is reached (the
// items and autXML always, the others when their enclosing group is there). Codes missing from their tables
// read as the table's first value without notice. Date-times keep the local time as written, and their UTC
// offsets go to infNFe.Fusos, so their instants stay. Quirks kept on purpose, because the CT-e record's invoice
// import and the NF-e list rely on them:
// - cNF 0 (or absent) is stored as -2; a document without dest sets Dest.indIEDest to inNaoContribuinte;
// - the issuer's and the recipient's address get 1058 and "BRASIL" when they have no country;
// - items are taken only from the text between the first start tag of det and the first of total, however XML
//   allowed either to be written, their line ends read as XML reads them (nothing else removed);
// - the IPI situation is preset from the document's direction before IPITrib/IPINT are read: ipi53 on an
//   entry, ipi03 on an exit;
// - fat and dup are searched in the whole document once cobr is there.
//
// LerXml raises EROZuException (the general one, not the fiscal components') for a text refused at the entry,
// "Não encontrei o atributo: Id" (an infNFe Id without digits; infNFe.ID is already overwritten) or "Não encontrei
// o atributo: versao" (absent, or no number; infNFe.Versao unchanged), and lets EConvertError pass for malformed
// dates and times, an item number, a cMunFG of retTransp or a dia of forDia that is no whole number. Nothing is
// rolled back: what was stored before the failing field stays. A text cut short or broken anywhere (but refused
// by none of the entry's rules) reads what it holds or raises one of these; it never reads out of bounds.
class TNFeR {
public:
    explicit TNFeR(TNFe& AOwner) : NFe(AOwner) {}
    TNFeR(const TNFeR&) = delete;
    TNFeR& operator=(const TNFeR&) = delete;

    TLeitor Leitor;  // the caller puts the whole document text into Leitor.Arquivo
    TNFe& NFe;

    // Reads Leitor.Arquivo into NFe; true or an exception.
    bool LerXml();

private:
    // Frame, identification and parties (pcnNFeR.cpp, pcnNFeR_partes.cpp).
    void LerEntrada();
    void LerIde();
    void LerNFref();
    void LerEmit();
    void LerAvulsa();
    void LerDest();
    void LerLocais();
    void LerAutXML();
    // Items (pcnNFeR_det.cpp) and their taxes (pcnNFeR_impostos.cpp).
    void LerItens();
    void LerItem(TDetCollectionItem& Item);
    void LerProd(TProd& Prod);
    void LerComb(TComb& Comb);
    void LerImposto(TImposto& Imposto);
    void LerICMS(TICMS& ICMS);
    void LerIPI(TIPI& IPI);
    // Totals to the protocol (pcnNFeR_finais.cpp).
    void LerTotal();
    void LerTransp();
    void LerCobr();
    void LerPag();
    void LerIntermediario();
    void LerInfAdic();
    void LerExportaCompra();
    void LerCana();
    void LerInfRespTec();
    void LerAssinatura();
    void LerInfNFeSupl();
    void LerProtNFe();

    double Versao() const { return NFe.infNFe.GetVersao(); }
};

}  // namespace nfe
