/*
 * Fills manifests, protocols and events in memory with fixed values, and turns a manifest into
 * signed XML. PreencherMDFe sets identification, issuer, documents and totals and leaves the
 * modal's own group to one of four local helpers; PreencherTudo starts from its result and reaches
 * back into the entries it created. The values depend on each other: state, issue month, issuer,
 * series, number and code must spell ChaveMDFeTeste, which the protocol and the event quote.
 * PreencherMDFe appends to lists, so it expects an empty manifest.
 */
#include "MDFeFixture.h"

#include "AssinadorTeste.h"
#include "GrupoModal.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"

namespace mdfe_teste {
using namespace mdfe;

namespace {

// Digits 7 to 20 of ChaveMDFeTeste are this same number, so changing it alone would make the
// issuer disagree with the key. PreencherEvento repeats it as a literal that has to follow too.
const std::string CNPJEmitente = "12345678000195";

// Receives no layout version, so it fills both places that hold RNTRC, CIOT and toll voucher:
// directly on rodo and again under infANTT. Keep the values they share equal when editing one of
// them.
void PreencherRodo(TMDFe& M) {
    Trodo& rodo = M.rodo;
    rodo.RNTRC = "12345678";
    rodo.CIOT = "123456789012";
    auto& disp1 = rodo.valePed.disp.New();
    disp1.CNPJForn = CNPJEmitente;
    disp1.CNPJPg = CNPJEmitente;
    disp1.nCompra = "998877";

    TinfANTT& antt = rodo.infANTT;
    antt.RNTRC = "12345678";
    auto& ciot = antt.infCIOT.New();
    ciot.CIOT = "123456789012";
    ciot.CNPJCPF = CNPJEmitente;
    auto& disp = antt.valePed.disp.New();
    disp.CNPJForn = CNPJEmitente;
    disp.CNPJPg = CNPJEmitente;
    disp.nCompra = "998877";
    disp.vValePed = 85.5;
    disp.tpValePed = tvpTAG;
    antt.valePed.categCombVeic = tcVeicCom5Eixos;
    auto& contratante = antt.infContratante.New();
    contratante.xNome = "INDUSTRIA CONTRATANTE LTDA";
    contratante.CNPJCPF = "11222333000181";
    contratante.infContrato.NroContrato = "CT-2024-01";
    contratante.infContrato.vContratoGlobal = 25000;
    // The amounts of this payment add up: the single component of 1500 equals vContrato, and the
    // advance of 500 plus the one instalment of 1000 gives 1500 again. The instalment falls due on
    // 9 April 2024, a month after the issue date.
    auto& pag = antt.infPag.New();
    pag.xNome = "INDUSTRIA CONTRATANTE LTDA";
    pag.CNPJCPF = "11222333000181";
    auto& comp = pag.Comp.New();
    comp.tpComp = tcOutros;
    comp.vComp = 1500;
    comp.xComp = "FRETE";
    pag.vContrato = 1500;
    pag.indAltoDesemp = tiSim;
    pag.indPag = mdfe::ipPrazo;
    pag.vAdiant = 500;
    pag.indAntecipaAdiant = tiSim;
    auto& prazo = pag.infPrazo.New();
    prazo.nParcela = 1;
    prazo.dVenc = EncodeDate(2024, 4, 9);
    prazo.vParcela = 1000;
    pag.tpAntecip = taPermiteAntecipar;
    pag.infBanc.codBanco = "001";
    pag.infBanc.codAgencia = "1234";

    TveicTracao& veic = rodo.veicTracao;
    veic.cInt = "1";
    veic.placa = "ABC1D23";
    veic.RENAVAM = "12345678901";
    veic.tara = 8000;
    veic.capKG = 30000;
    veic.capM3 = 90;
    auto& condutor = veic.condutor.New();
    condutor.xNome = "JOSE DA SILVA";
    condutor.CPF = "12345678909";
    veic.tpRod = trCavaloMecanico;
    veic.tpCar = tcFechada;
    veic.UF = "MG";
    auto& reboque = rodo.veicReboque.New();
    reboque.placa = "DEF4G56";
    reboque.tara = 6000;
    reboque.capKG = 25000;
    reboque.tpCar = tcFechada;
    reboque.UF = "MG";
    // Only the trailer gets an owner here; the tractor's prop keeps its defaults.
    reboque.prop.CNPJCPF = "11222333000181";
    reboque.prop.RNTRC = "87654321";
    reboque.prop.xNome = "LOCADORA DE REBOQUES LTDA";
    reboque.prop.IE = "ISENTO";
    reboque.prop.UF = "SP";
    reboque.prop.tpProp = tpOutros;
    rodo.codAgPorto = "AG123";
    rodo.lacRodo.New().nLacre = "LR001";
}

void PreencherAereo(TMDFe& M) {
    Taereo& aereo = M.aereo;
    aereo.nac = "PR";
    aereo.matr = "ABCDE";
    aereo.nVoo = "AB1234";
    aereo.cAerEmb = "SBCF";
    aereo.cAerDes = "SBGR";
    aereo.dVoo = EncodeDate(2024, 3, 9);
}

// Puts exactly one entry in each list, with different codes for loading (T001) and unloading
// (T002), so swapped terminals show up in the output.
void PreencherAquav(TMDFe& M) {
    Taquav& aquav = M.aquav;
    aquav.CNPJAgeNav = CNPJEmitente;
    aquav.irin = "PP1234";
    aquav.tpEmb = "01";
    aquav.cEmbar = "EMB01";
    aquav.xEmbar = "NAVIO TESTE";
    aquav.nViagem = "123";
    aquav.cPrtEmb = "BRSSZ";
    aquav.cPrtDest = "BRRIG";
    aquav.prtTrans = "PORTO DE ITAJAI";
    aquav.tpNav = tnCabotagem;
    auto& carreg = aquav.infTermCarreg.New();
    carreg.cTermCarreg = "T001";
    carreg.xTermCarreg = "TERMINAL DE SANTOS";
    auto& descarreg = aquav.infTermDescarreg.New();
    descarreg.cTermDescarreg = "T002";
    descarreg.xTermDescarreg = "TERMINAL DE RIO GRANDE";
    auto& comb = aquav.infEmbComb.New();
    comb.cEmbComb = "BALSA1";
    comb.xBalsa = "B01";
    auto& carga = aquav.infUnidCargaVazia.New();
    carga.idUnidCargaVazia = "CONT123";
    carga.tpUnidCargaVazia = ucContainer;
    auto& transp = aquav.infUnidTranspVazia.New();
    transp.idUnidTranspVazia = "REB123";
    transp.tpUnidTranspVazia = utRodoReboque;
}

void PreencherFerrov(TMDFe& M) {
    Tferrov& ferrov = M.ferrov;
    ferrov.xPref = "M1A";
    ferrov.dhTrem = EncodeDateTime(2024, 3, 9, 12, 0, 0);
    ferrov.xOri = "BHZ";
    ferrov.xDest = "SPO";
    // Has to match the number of wagons added below, which is one.
    ferrov.qVag = 1;
    auto& vag = ferrov.vag.New();
    vag.pesoBC = 60.5;
    vag.pesoR = 61.25;
    vag.tpVag = "HFE";
    vag.serie = "ABC";
    vag.nVag = 1234567;
    vag.nSeq = 1;
    vag.TU = 80;
}

}  // namespace

// Meant to run once per manifest: a second call would overwrite the plain fields but append
// another loading and another unloading municipality, and PreencherTudo would still extend only
// the first.
void PreencherMDFe(TMDFe& M, TModalMDFe Modal, double Versao) {
    M.infMDFe.versao = Versao;
    // These fields make up ChaveMDFeTeste together with the issuer: 31, 2403, the CNPJ, 58, 001,
    // 000000123, 1 for normal emission, 87654321 and the check digit 4. Changing one of them means
    // recomputing the constant in the header, check digit included.
    TIde& ide = M.Ide;
    ide.cUF = 31;
    ide.tpAmb = taHomologacao;
    ide.tpEmit = teTransportadora;
    ide.modelo = "58";
    ide.serie = 1;
    ide.nMDF = 123;
    ide.cMDF = 87654321;
    ide.modal = Modal;
    ide.dhEmi = EncodeDateTime(2024, 3, 9, 14, 5, 0);
    ide.tpEmis = teNormal;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = "Talvi 1.0";
    ide.UFIni = "MG";
    ide.UFFim = "SP";
    auto& carrega = ide.infMunCarrega.New();
    carrega.cMunCarrega = 3106200;
    carrega.xMunCarrega = "BELO HORIZONTE";

    Temit& emit = M.emit;
    emit.CNPJCPF = CNPJEmitente;
    emit.IE = "0623079040081";
    emit.xNome = "TRANSPORTES TESTE LTDA";
    emit.xFant = "TRANSTESTE";
    TenderEmit& ender = emit.enderEmit;
    ender.xLgr = "RUA DAS ACACIAS";
    ender.nro = "100";
    ender.xBairro = "CENTRO";
    ender.cMun = 3106200;
    ender.xMun = "BELO HORIZONTE";
    ender.CEP = 30130000;
    ender.UF = "MG";
    ender.fone = "(31) 3333-4444";
    ender.email = "fiscal@transteste.com.br";

    // Only the chosen modal's group is filled; the other three keep their defaults, so a test that
    // reads M.rodo needs moRodoviario.
    switch (Modal) {
        case moRodoviario:
            PreencherRodo(M);
            break;
        case moAereo:
            PreencherAereo(M);
            break;
        case moAquaviario:
            PreencherAquav(M);
            break;
        case moFerroviario:
            PreencherFerrov(M);
            break;
    }

    auto& descarga = M.infDoc.infMunDescarga.New();
    descarga.cMunDescarga = 3550308;
    descarga.xMunDescarga = "SAO PAULO";
    auto& cte = descarga.infCTe.New();
    // Built from the same state, month and issuer as the manifest, but with model 57 in place of
    // 58.
    cte.chCTe = MontarChaveAcesso(31, EncodeDate(2024, 3, 1), CNPJEmitente, 1, 1, 1, 10000001, 57, -1);
    // Paper CT are listed at layout 1.00 only.
    if (Versao < 3) {
        auto& ct = descarga.infCT.New();
        ct.nCT = "4567";
        ct.serie = 1;
        ct.subser = 1;
        ct.dEmi = EncodeDate(2024, 3, 1);
        ct.vCarga = 300;
    }

    // Counts the single CT-e listed above, which is present at both layouts. Value and weight are
    // plain constants, not sums over the documents.
    M.tot.qCTe = 1;
    M.tot.vCarga = 1800;
    M.tot.cUnid = uKG;
    M.tot.qCarga = 1000;
}

void PreencherTudo(TMDFe& M, TModalMDFe Modal, double Versao) {
    PreencherMDFe(M, Modal, Versao);
    // Items(0) exists because PreencherMDFe has just added one municipality with one CT-e. The new
    // groups extend those entries instead of creating others, so the totals remain as they were.
    auto& mun = M.infDoc.infMunDescarga.Items(0);
    auto& cte = mun.infCTe.Items(0);
    auto& unidade = cte.infUnidTransp.New();
    unidade.tpUnidTransp = utRodoReboque;
    unidade.idUnidTransp = "DEF4G56";
    unidade.lacUnidTransp.New().nLacre = "LT001";
    auto& carga = unidade.infUnidCarga.New();
    carga.tpUnidCarga = ucContainer;
    carga.idUnidCarga = "ABCU1234567";
    carga.lacUnidCarga.New().nLacre = "LC001";
    carga.qtdRat = 2.5;
    unidade.qtdRat = 5;
    auto& peri = cte.peri.New();
    peri.nONU = "1203";
    peri.xNomeAE = "GASOLINA";
    peri.xClaRisco = "3";
    peri.grEmb = "II";
    peri.qTotProd = "1000 L";
    peri.qVolTipo = "5 TAMBORES";
    cte.indReentrega = "1";
    cte.infEntregaParcial.qtdTotal = 10;
    cte.infEntregaParcial.qtdParcial = 4;
    auto& transp = mun.infMDFeTransp.New();
    // Number 99 and code 10000002 keep this key apart from ChaveMDFeTeste, so the manifest does
    // not list itself as transported.
    transp.chMDFe = MontarChaveAcesso(31, EncodeDate(2024, 3, 1), CNPJEmitente, 1, 99, 1, 10000002, 58, -1);
    // Assigned only now, after the unit has its seal, cargo unit and apportioned quantities; moved
    // further up, it would hand over a half-filled unit.
    transp.infUnidTransp.New() = unidade;

    auto& seg = M.seg.New();
    seg.respSeg = rsTomadorServico;
    seg.CNPJCPF = "11222333000181";
    seg.xSeg = "SEGURADORA TESTE SA";
    seg.CNPJ = "11222333000181";
    seg.nApol = "AP-123";
    seg.aver.New().nAver = "AV-0001";

    TprodPred& prod = M.prodPred;
    prod.tpCarga = tcCargaGeral;
    prod.xProd = "PECAS AUTOMOTIVAS";
    prod.cEAN = "7891234567895";
    prod.NCM = "87089990";
    // The two places use the two ways of locating: a postal code for loading, coordinates for
    // unloading. Both coordinates are negative because São Paulo lies south of the equator and
    // west of Greenwich.
    prod.infLocalCarrega.CEP = 30130000;
    prod.infLocalDescarrega.latitude = -23.55052;
    prod.infLocalDescarrega.longitude = -46.633308;

    M.lacres.New().nLacre = "L001";
    M.autXML.New().CNPJCPF = "11222333000181";
    M.infAdic.infAdFisco = "Carga conferida";
    M.infAdic.infCpl = "Entrega no horario comercial";
    TinfRespTec& resp = M.infRespTec;
    resp.CNPJ = "11222333000181";
    resp.xContato = "SUPORTE TALVI";
    resp.email = "suporte@talvi.example";
    resp.fone = "3133334444";
}

// Agrees with the other fillers: the key is that of an unchanged PreencherMDFe manifest, receipt
// comes five minutes after the 14:05 issue, and nProt is the number PreencherEvento quotes. A test
// that changes the manifest's identification must set chMDFe itself.
void PreencherProtocolo(TProcMDFe& prot) {
    prot.tpAmb = taHomologacao;
    prot.verAplic = "MG-3.00";
    prot.chMDFe = ChaveMDFeTeste;
    prot.dhRecbto = EncodeDateTime(2024, 3, 9, 14, 10, 0);
    prot.nProt = "931240000000123";
    prot.digVal = "q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=";
    prot.cStat = 100;
    prot.xMotivo = "Autorizado o uso do MDF-e";
}

void PrepararEscritor(TMDFeW& Escritor) { Escritor.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN); }

// The time zone mode is set before GerarXml, since the offsets go into the text as it is
// generated. The signature is then made over that finished text, so later changes to MDFe do not
// reach the returned string.
std::string EscreverAssinado(TMDFe& MDFe) {
    TMDFeW W(MDFe);
    PrepararEscritor(W);
    W.GerarXml();
    return AssinadorTeste().Assinar(W.Gerador.ArquivoFormatoXML, "MDFe", "infMDFe");
}

// The leading :: is needed: inside this namespace the plain name finds this one-parameter
// function, which hides the global one, and the two-argument call would not compile.
std::string ConteudoModal(const std::string& Xml) { return ::ConteudoModal(Xml, NAME_SPACE_MDFE); }

// Tipo reaches only tpEvento; the details are filled alike for every kind, so one call serves any
// event.
void PreencherEvento(mdfe::TInfEvento& Evento, TpcnTpEvento Tipo) {
    Evento.tpAmb = taHomologacao;
    Evento.CNPJCPF = "12345678000195";
    Evento.chMDFe = ChaveMDFeTeste;
    Evento.dhEvento = EncodeDateTime(2024, 3, 10, 10, 0, 0);
    Evento.tpEvento = Tipo;
    Evento.nSeqEvento = 1;
    mdfe::TDetEvento& D = Evento.detEvento;
    D.nProt = "931240000000123";
    D.dtEnc = EncodeDate(2024, 3, 10);
    D.cUF = 31;
    D.cMun = 3106200;
    D.xJust = "Manifesto emitido com erro de digitacao";
    D.xNome = "JOSE DA SILVA";
    D.CPF = "12345678909";
    D.cMunCarrega = 3106200;
    D.xMunCarrega = "BELO HORIZONTE";
    auto& doc = D.infDoc.New();
    doc.cMunDescarga = 3550308;
    doc.xMunDescarga = "SAO PAULO";
    doc.chNFe = "35181212345678000195550010000001231123456787";
    D.infViagens = {3, 1};
    // A temporary road manifest supplies the payments, so the event's values follow PreencherRodo
    // without being repeated here. Another modal would leave rodo unfilled and infPag empty.
    mdfe::TMDFe M;
    PreencherMDFe(M, mdfe::moRodoviario, 3.0);
    D.infPag = M.rodo.infANTT.infPag;
}

}  // namespace mdfe_teste
