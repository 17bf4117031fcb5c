#pragma once

// Reads the XML text of one MDF-e (layout 1.00 or 3.00, signed alone or inside its processed wrapper) back into a
// TMDFe. It searches the text with TLeitor, group by group in the writer's order, taking the first element of
// each tag; it does not validate, check the signature or the key. Groups of layout 3.00 are read from version 3.0
// on, those of 1.00 below it; a tractor written as veicPrincipal reads as veicTracao.
//
// The model is not owned and must outlive the reader; it should be new (lists are appended to, and fields of
// groups absent from the text keep their values). Codes missing from their tables read as the table's first
// value. The text enters through the one entry of outside XML (ConteudoXMLExterno of fiscal/dfe/XmlExterno.h):
// a text that is no well-formed XML, or holds a document type declaration, is refused with its EROZuException
// ("MDF-e: ..."), and comments and processing instructions are never read. Date-times keep the local time
// written, and their UTC offsets go to infMDFe.Fusos, so the writer gives back the same instants and text.
//
// LerXml raises EROZuException "Não encontrei o atributo: Id" (an infMDFe Id without digits) or "Não encontrei o
// atributo: versao" (a version that is absent or no number), and lets EConvertError pass for a cMDF that is no
// whole number (naming its text) and malformed dates. What was stored before the failing field stays.

#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/xml/pcnLeitor.h"

namespace mdfe {

class TMDFeR {
public:
    explicit TMDFeR(TMDFe& AOwner) : MDFe(AOwner) {}
    TMDFeR(const TMDFeR&) = delete;
    TMDFeR& operator=(const TMDFeR&) = delete;

    TLeitor Leitor;  // the caller puts the whole document text into Leitor.Arquivo
    TMDFe& MDFe;

    // Reads Leitor.Arquivo into MDFe; true or an exception.
    bool LerXml();

private:
    bool Versao300() const { return MDFe.infMDFe.versao >= 3.0; }
    // Frame and closing groups (pmdfeMDFeR.cpp).
    void LerIde();
    void LerEmit();
    void LerFinais();
    // Modal groups (pmdfeMDFeR_modais.cpp).
    void LerInfModal();
    void LerRodo();
    void LerInfANTT();
    void LerVeiculos();
    void LerOutrosModais();
    // Documents (pmdfeMDFeR_docs.cpp).
    void LerInfDoc();
    void LerUnidades(int Nivel, TinfUnidTranspCTeCollection& Unidades);
    void LerPeri(int Nivel, TPeriCTeCollection& Peri);
};

// Reads the protocol's fields from Leitor.Grupo (a protMDFe group or its infProt) into Protocolo: tpAmb,
// verAplic, chMDFe, dhRecbto (the local time as written, its offset recorded in Leitor.Fusos), nProt, digVal,
// cStat, xMotivo, cMsg and xMsg; an absent one reads as empty or 0. The one table of protocol rows for the
// document reader and the replies.
void LerProtocoloMDFe(TLeitor& Leitor, TProcMDFe& Protocolo);

}  // namespace mdfe
