#pragma once

// Identification, payers, complement and the root's small groups of the CT-e model (see pcteCTe.h for
// the conventions every group follows).

#include <cstdint>
#include <string>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/xml/FusosLidos.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGruposComuns.h"
#include "fiscal/xml/pcnMoeda.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace cte {

using ::Currency;

// Id and layout version of the document.
struct TInfCTe {
    std::string Id;     // "CTe" followed by the 44-digit access key
    double versao = 0;  // 3.0 for layout 3.00
    // The UTC offsets of the document's date-times as read; the writer writes each back with its value instead
    // of the configured one, so a document read and written again keeps its instants and their text.
    TFusosLidos Fusos;
    // The root's version attribute, always with a point as decimal separator: versao="3.00";
    // versao="2.00" when versao is 0 or less.
    std::string VersaoStr() const;
};

// Address of the payers, sender, dispatcher, receiver and recipient.
struct TEndereco {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int32_t cMun = 0;
    std::string xMun;
    int32_t CEP = 0;
    std::string UF;
    int32_t cPais = 0;
    std::string xPais;
};

// Payer who is one of the parties.
struct TToma03 {
    TpcteTomador Toma = tmRemetente;
};

// Payer who is none of the parties.
struct TToma4 {
    TpcteTomador toma = tmRemetente;
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string xFant;
    std::string fone;
    TEndereco enderToma;
    std::string email;
};

struct TinfPercursoCollectionItem {
    std::string UFPer;
};
class TinfPercursoCollection : public VERIdOrovizIdoz<TinfPercursoCollectionItem> {};

struct TIde {
    int32_t cUF = 0;
    int32_t cCT = 0;
    int32_t CFOP = 0;
    std::string natOp;
    TpcteFormaPagamento forPag = fpPago;  // written for layout 2.00 only
    int32_t modelo = 0;                   // tag mod: 57, 67 or 64
    int32_t serie = 0;
    int32_t nCT = 0;
    TDateTime dhEmi = 0;
    TpcnTipoImpressao tpImp = tiSemGeracao;
    TpcnTipoEmissao tpEmis = teNormal;
    int32_t cDV = 0;
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcteTipoCTe tpCTe = tcNormal;
    TpcnProcessoEmissao procEmi = peAplicativoContribuinte;
    std::string verProc;
    TIndicador indGlobalizado = tiNao;
    std::string refCTe;
    int32_t cMunEnv = 0;
    std::string xMunEnv;
    std::string UFEnv;
    TpcteModal modal = mdRodoviario;
    TpcteTipoServico tpServ = tsNormal;
    int32_t cMunIni = 0;
    std::string xMunIni;
    std::string UFIni;
    int32_t cMunFim = 0;
    std::string xMunFim;
    std::string UFFim;
    TpcteRetira retira = rtSim;
    std::string xDetRetira;
    TpcnindIEDest indIEToma = inContribuinte;
    TDateTime dhSaidaOrig = 0;    // GTV-e
    TDateTime dhChegadaDest = 0;  // GTV-e
    TToma03 toma03;
    TToma4 toma4;
    TinfPercursoCollection infPercurso;
    TDateTime dhCont = 0;
    std::string xJust;
};

// Payer of a CT-e OS.
struct TToma {
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string xFant;
    std::string fone;
    TEndereco enderToma;
    std::string email;
};

struct TObsContCollectionItem {
    std::string xCampo;
    std::string xTexto;
};
// Holds both the observations for the taxpayer and those for the tax authority.
class TObsContCollection : public VERIdOrovizIdoz<TObsContCollectionItem> {};

struct TPassCollectionItem {
    std::string xPass;
};
class TPassCollection : public VERIdOrovizIdoz<TPassCollectionItem> {};

// Flow of the goods (air and waterway).
struct TFluxo {
    std::string xOrig;
    TPassCollection pass;
    std::string xDest;
    std::string xRota;
};

// The six variants of a scheduled delivery; TEntrega says which date and which time variant is used.
struct TSemData {
    TpcteTipoDataPeriodo tpPer = tdSemData;
};
struct TComData {
    TpcteTipoDataPeriodo tpPer = tdSemData;
    TDateTime dProg = 0;
};
struct TNoPeriodo {
    TpcteTipoDataPeriodo tpPer = tdSemData;
    TDateTime dIni = 0;
    TDateTime dFim = 0;
};
struct TSemHora {
    TpcteTipoHorarioIntervalo tpHor = thSemHorario;
};
struct TComHora {
    TpcteTipoHorarioIntervalo tpHor = thSemHorario;
    TDateTime hProg = 0;
};
struct TNoInter {
    TpcteTipoHorarioIntervalo tpHor = thSemHorario;
    TDateTime hIni = 0;
    TDateTime hFim = 0;
};

struct TEntrega {
    TpcteTipoDataPeriodo TipoData = tdSemData;
    TpcteTipoHorarioIntervalo TipoHora = thSemHorario;
    TSemData semData;
    TComData comData;
    TNoPeriodo noPeriodo;
    TSemHora semHora;
    TComHora comHora;
    TNoInter noInter;
};

struct TCompl {
    std::string xCaracAd;
    std::string xCaracSer;
    std::string xEmi;
    TFluxo fluxo;
    TEntrega Entrega;
    std::string origCalc;
    std::string destCalc;
    std::string xObs;
    TObsContCollection ObsCont;
    TObsContCollection ObsFisco;
};

// Complemented CT-e.
struct TInfCteComp {
    std::string chave;
};

// Annulled CT-e.
struct TInfCteAnu {
    std::string chCTe;
    TDateTime dEmi = 0;  // date of the payer's declaration
};

// A CNPJ or CPF allowed to download the XML; the technical responsible for the issuing software.
using ::TautXMLCollection;
using ::TautXMLCollectionItem;
using ::TinfRespTec;

// Supplementary data: the DACTE's QR-code content.
struct TinfCTeSupl {
    std::string qrCodCTe;
};

struct TinfEspecieCollectionItem {
    TEspecie tpEspecie = teNumerario;
    double vEspecie = 0;
    TtpNumerario tpNumerario = tnNacional;
    std::string xMoedaEstr;
};
class TinfEspecieCollection : public VERIdOrovizIdoz<TinfEspecieCollectionItem> {};

struct TinfVeiculoCollectionItem {
    std::string placa;
    std::string UF;
    std::string RNTRC;
};
class TinfVeiculoCollection : public VERIdOrovizIdoz<TinfVeiculoCollectionItem> {};

// Detail of a GTV-e.
struct TdetGTV {
    TinfEspecieCollection infEspecie;
    double qCarga = 0;  // quantity of volumes
    TinfVeiculoCollection infVeiculo;
};

}  // namespace cte
