#pragma once

// The in-memory CT-e, CT-e OS and GTV-e: a tree of plain groups whose field names are the layout's tag names
// (`modelo` stands for the tag mod), rooted in TCTe. It holds data only; the writer, the reader, the document
// list and the printed documents fill and read it.
//
// Conventions of every group:
// - A group owns its child groups by value and its repeated groups as lists derived from VERIdOrovizIdoz;
//   every child and list exists from construction, so an absent group is one whose fields are empty and an
//   absent repeated group is an empty list. New on a list creates an item with its own children.
// - A new group has every field zeroed (empty text, 0, date-time 0 meaning "not set", the first value of its
//   enumeration), except TIde::indGlobalizado and TInfCteSub::indAlteraToma, which start at tiNao. Zeroing
//   means an unset enumeration holds a real layout value (retira rtSim, modal mdRodoviario): whoever fills a
//   document sets every such field it means.
// - Copying a group copies the whole subtree, list items included; Assign is a plain copy.

#include <string>

#include "fiscal/cte/pcteCTe_ide.h"
#include "fiscal/cte/pcteCTe_modais.h"
#include "fiscal/cte/pcteCTe_norm.h"
#include "fiscal/cte/pcteCTe_partes.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/pcnSignature.h"

namespace cte {

// Content of a normal or substitute CT-e, a CT-e OS and a GTV-e reference, with every modal group at once.
struct TInfCTeNorm {
    TInfCarga infCarga;
    TInfDoc infDoc;
    TDocAnt docAnt;
    TSegCollection seg;
    TRodo rodo;
    TRodoOS rodoOS;
    TAereo aereo;
    TAquav aquav;
    TFerrov ferrov;
    TDuto duto;
    TMultimodal multimodal;
    TPeriCollection peri;
    TVeicNovosCollection veicNovos;
    TCobr cobr;
    TInfCteSub infCteSub;
    TinfGlobalizado infGlobalizado;
    TinfServVinc infServVinc;
    TinfServico infServico;
    TinfDocRefCollection infDocRef;
    std::string refCTeCanc;  // key of the cancelled CT-e this one refers to
    TinfGTVeCollection infGTVe;
};

// One electronic transport document: a CT-e (model 57), a CT-e OS (67) or a GTV-e (64).
struct TCTe {
    TInfCTe infCTe;
    TIde ide;
    TCompl compl_;  // complementary data; "compl" is a reserved alternative token in C++
    TEmit emit;
    TToma toma;  // payer of a CT-e OS
    TRem rem;
    TExped exped;
    TReceb receb;
    TDest dest;
    TVPrest vPrest;
    TImp imp;
    TInfCTeNorm infCTeNorm;
    TInfCteComp infCteComp;
    TInfCteAnu infCteAnu;
    TautXMLCollection autXML;
    TinfRespTec infRespTec;
    TinfCTeSupl infCTeSupl;
    TEnderEmit origem;   // GTV-e
    TEnderEmit destino;  // GTV-e
    TdetGTV detGTV;
    TProcCTe procCTe;
    TSignature signature;

    void Assign(const TCTe& Source) { *this = Source; }
};

}  // namespace cte
