#pragma once

// The in-memory MDF-e (electronic cargo manifest, model 58) of layouts 1.00 and 3.00: a tree of plain groups
// whose field names are the layout's tag names (`modelo` stands for the tag mod), rooted in TMDFe. It holds data
// only and has no version switch: every group of either layout exists in every instance, and the writer decides
// what a layout carries.
//
// Conventions of every group:
// - A group owns its child groups by value and its repeated groups as lists derived from VERIdOrovizIdoz (New
//   and Add create an item with its own children, Items reads one and SetItems replaces one, freeing the old;
//   a position outside the list raises the list's range error). Every child and list exists from construction.
// - A new group has every field zeroed (empty text, 0, date-time 0 meaning "not set", the first value of its
//   enumeration: tiSim for an indicator), except ide.indCanalVerde and ide.indCarregaPosterior (tiNao).
// - Copying a group copies the whole subtree, list items included.

#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/mdfe/pmdfeMDFe_docs.h"
#include "fiscal/mdfe/pmdfeMDFe_finais.h"
#include "fiscal/mdfe/pmdfeMDFe_ide.h"
#include "fiscal/mdfe/pmdfeMDFe_modais.h"
#include "fiscal/mdfe/pmdfeMDFe_rodo.h"
#include "fiscal/mdfe/pmdfeProcMDFe.h"

namespace mdfe {

class TMDFe {
public:
    TinfMDFe infMDFe;
    TIde Ide;
    Temit emit;
    Trodo rodo;
    Taereo aereo;
    Taquav aquav;
    Tferrov ferrov;
    TinfDoc infDoc;
    TSegCollection seg;
    Ttot tot;
    TlacresCollection lacres;
    TautXMLCollection autXML;
    TinfAdic infAdic;
    TinfRespTec infRespTec;
    TinfMDFeSupl infMDFeSupl;
    TprodPred prodPred;
    TProcMDFe procMDFe;  // the authorization protocol and the builder of the processed file
    TSignature signature;
};

}  // namespace mdfe
