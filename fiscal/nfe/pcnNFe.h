#pragma once

// The in-memory NF-e (model 55) or NFC-e (model 65) of layouts 2.00 to 4.00: a tree of plain groups whose field
// names are the layout's tag names (`modelo` stands for the tag mod), rooted in TNFe. It holds data only; the
// reader, the writer, the events, the document list and the CT-e record's invoice import fill it and read it.
//
// Conventions of every group:
// - A group owns its child groups by value and its repeated groups as lists derived from VERIdOrovizIdoz
//   (New, Add, Items); every child and list exists from construction, so an absent group is one whose fields
//   are empty and an absent repeated group is an empty list. New on a list creates an item with its own children.
// - A new group has every field zeroed (empty text, 0, date-time 0 meaning "not set", the first value of its
//   enumeration) unless its declaration says otherwise. A new TNFe has Brazil (1058, "BRASIL") as the country of
//   the issuer's and the recipient's address.
// - Groups compare equal field by field (==), lists item by item; TNFe itself has no comparison, since its
//   signature and protocol hold writers.
// - Copying a group copies the whole subtree, list items included, and so does assigning a list to a list field.
//   TNFe::Assign copies the same way except that infNFe stores the version in force and the signature and the
//   protocol copy only their values, each keeping its own writer.

#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/nfe/pcnNFe_det.h"
#include "fiscal/nfe/pcnNFe_finais.h"
#include "fiscal/nfe/pcnNFe_ide.h"
#include "fiscal/nfe/pcnNFe_impostos.h"
#include "fiscal/nfe/pcnNFe_partes.h"
#include "fiscal/nfe/pcnNFe_totais.h"
#include "fiscal/nfe/pcnProcNFe.h"

namespace nfe {

class TNFe {
public:
    TNFe();

    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TinfIntermed infIntermed;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    TProcNFe procNFe;  // the authorization protocol and the builder of the processed file
    TinfRespTec infRespTec;

    void Assign(const TNFe& Source);
    // Reads an NF-e text into this model through a reader of its own (see pcnNFeR.h for what it reads and
    // raises). Text in UTF-16 is refused (RecusarUTF16 of fiscal/dfe/XmlExterno.h); text that is not valid UTF-8
    // is taken as Windows-1252.
    void SetXMLString(const std::string& XML);
};

}  // namespace nfe
