#pragma once

// The MDF-e writer: turns one TMDFe (model 58, layout 1.00 or 3.00) into the XML text of the national layout
// through its own TGerador. Each generation builds the 44-digit access key and writes it back into the model
// (infMDFe.Id, ide.cDV, ide.cMDF; a numeric code of 0 or -1 is drawn once and kept) by the Id rule of
// IdDocumento.h (a signed manifest read keeps its Id; every change of an Id is an alert; for an authorized one, an
// alert when the protocol's key is another), writes the groups in the
// layout's order, the QR-code supplement, the signature block and, for an authorized manifest, the processed
// wrapper with its protocol.
// Bad content never raises: every broken rule is one line in Gerador.ListaDeAlertas and the element is written
// all the same. Only a layout version other than 1.00 and 3.00 (EROZuException naming it; 0 writes 1.00) and
// the optional municipality lookup (Opcoes.NormatizarMunicipios) raise.
// The model is not owned and must outlive the writer; it must not change while GerarXml runs.
//
// The group writers are split over files by group: pmdfeMDFeW.cpp (frame, key, supplement, signature, wrapper),
// pmdfeMDFeW_ide.cpp (identification and issuer), pmdfeMDFeW_rodo.cpp, pmdfeMDFeW_modais.cpp (air, water, rail),
// pmdfeMDFeW_docs.cpp (documents and totals) and pmdfeMDFeW_finais.cpp (the groups after them).

#include <cstdint>
#include <string>

#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeCampos_modais.h"
#include "fiscal/xml/OpcoesEscritor.h"
#include "fiscal/xml/pcnGerador.h"

namespace mdfe {

using TGeradorOpcoes = ::TOpcoesEscritorDFe;

class TMDFeW {
public:
    explicit TMDFeW(TMDFe& AMDFe);
    TMDFeW(const TMDFeW&) = delete;
    TMDFeW& operator=(const TMDFeW&) = delete;

    // Writes the whole document into Gerador.ArquivoFormatoXML (no XML declaration) and returns true when no
    // alert was recorded. The XML is complete either way.
    bool GerarXml();
    bool GerarXML() { return GerarXml(); }

    // The access key of the last generation (44 digits, no prefix).
    const std::string& ChaveMDFe() const { return FChaveMDFe; }

    TGerador Gerador;
    TMDFe& MDFe;
    TGeradorOpcoes Opcoes;
    TVersaoMDFe VersaoDF = ve100;  // set by each generation from infMDFe.versao
    int32_t IdCSRT = 0;            // read by the technical-responsible group
    std::string CSRT;

private:
    // --- Frame (pmdfeMDFeW.cpp) ---
    void MontarChave();
    void GerarInfMDFe();
    void GerarInfMDFeSupl();
    void GerarProtMDFe();
    bool Layout300() const { return VersaoDF == ve300; }
    // The three places the layout ties to the version number itself rather than to the layout in force.
    bool Versao3OuMais() const { return MDFe.infMDFe.versao >= 3; }
    // A date-time of the document: at layout 3.00 with the offset of the issuing state (by
    // Gerador.Opcoes.FusoHorario) in the 25-character row, at 1.00 bare in the 19-character row.
    void wDataHora(const TCampoLayout& Campo300, const TCampoLayout& Campo100, TDateTime DataHora);
    // The field's local date-time with the offset it was read with, else with the offset of the issuing state.
    std::string DataHoraComFuso(const TCampoLayout& Campo, TDateTime DataHora) const;
    // "Conteúdo inválido" on a field.
    void wInvalido(const TCampoLayout& Campo);
    void wInvalido(const char* ID, const char* TAG, const char* Descricao);

    // --- Identification and issuer (pmdfeMDFeW_ide.cpp) ---
    void GerarIde();
    void GerarEmit();
    void GerarEnderEmit();

    // --- Modal groups (pmdfeMDFeW_rodo.cpp, pmdfeMDFeW_modais.cpp) ---
    void GerarInfModal();
    void GerarRodo();
    void GerarInfANTT();
    void GerarValePed(const TvalePed& ValePed);
    void GerarInfContratante();
    void GerarInfPag();
    void GerarVeicTracao();
    void GerarVeicReboque();
    void GerarProp(const layout::rodo::TCamposProp& Campos, const Tprop& Prop);
    void GerarAereo();
    void GerarAquav();
    void GerarFerrov();

    // --- Documents and totals (pmdfeMDFeW_docs.cpp) ---
    void GerarInfDoc();
    void GerarDocumentos(const TinfMunDescargaCollectionItem& Municipio);
    void wChave(const TCampoLayout& Campo, const std::string& Chave);
    void GerarUnidades(const TinfUnidTranspCTeCollection& Unidades);
    void GerarPeri(const TListaLayout& Lista, const TPeriCTeCollection& Peri);
    void GerarTot();

    // --- Insurance, product, seals, authorized parties, additional information, technical responsible
    // (pmdfeMDFeW_finais.cpp) ---
    void GerarSeg();
    void GerarProdPred();
    void GerarLacres();
    void GerarAutXML();
    void GerarInfAdic();
    void GerarInfRespTec();

    std::string FChaveMDFe;
};

}  // namespace mdfe
