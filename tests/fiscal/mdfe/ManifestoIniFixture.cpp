/*
 * Builds manifests whose lists hold several entries and carries them through INI text and back.
 * PreencherListas takes the full manifest of PreencherTudo and adds further entries, many of them
 * sparse or using alternative fields. EscreverELer then records XML and INI before and after
 * loading the text into a second component, leaving the comparison to the caller.
 */
#include "ManifestoIniFixture.h"

#include "MDFeFixture.h"
#include "ManifestoFixture.h"
#include "platform/rtl/DateTime.h"

namespace mdfe_teste {
using namespace mdfe;

namespace {

// Runs on a group already filled for the road modal, so New() makes second entries. They take
// other branches than the first: an 11-digit CPF, a foreign identifier in place of CNPJCPF, and a
// cash payment by PIX without instalments or bank codes.
void PreencherRodo(Trodo& R) {
    TinfANTT& antt = R.infANTT;
    auto& ciot = antt.infCIOT.New();
    ciot.CIOT = "210987654321";
    ciot.CNPJCPF = "12345678909";
    auto& disp = antt.valePed.disp.New();
    disp.CNPJForn = "11222333000181";
    disp.vValePed = 12.34;
    disp.tpValePed = tvpCartao;
    auto& estrangeiro = antt.infContratante.New();
    estrangeiro.xNome = "FOREIGN BUYER INC";
    estrangeiro.idEstrangeiro = "EX-998";
    auto& pix = antt.infPag.New();
    pix.xNome = "PAGADOR PIX";
    pix.CNPJCPF = "12345678909";
    pix.vContrato = 300.25;
    pix.indAltoDesemp = tiNao;
    pix.indPag = mdfe::ipVista;
    pix.indAntecipaAdiant = tiNao;
    pix.infBanc.PIX = "chave@pix.example";
    auto& comp = pix.Comp.New();
    comp.tpComp = tcValePedagio;
    comp.vComp = 300.25;
    // Items(0) is still the first payer, not the PIX one just added; its instalment of 1000 gains
    // a second of 0.5, due on 9 May 2024.
    auto& parcela = antt.infPag.Items(0).infPrazo.New();
    parcela.nParcela = 2;
    parcela.dVenc = EncodeDate(2024, 5, 9);
    parcela.vParcela = 0.5;
    auto& condutor = R.veicTracao.condutor.New();
    condutor.xNome = "MARIA SOUZA";
    condutor.CPF = "98765432100";
    R.veicTracao.prop.CNPJCPF = "11222333000181";
    R.veicTracao.prop.xNome = "DONO DO CAVALO";
    R.veicTracao.prop.IE = "123456";
    R.veicTracao.prop.UF = "RJ";
    R.veicTracao.prop.tpProp = tpTACIndependente;
    auto& reboque = R.veicReboque.New();
    reboque.placa = "GHI7J89";
    reboque.UF = "SP";
    R.lacRodo.New().nLacre = "LR002";
}

// Gives second entries to three lists only; unloading terminals and empty transport units stay at
// one, so the lists differ in length.
void PreencherAquav(Taquav& A) {
    auto& carreg = A.infTermCarreg.New();
    carreg.cTermCarreg = "T003";
    auto& comb = A.infEmbComb.New();
    comb.cEmbComb = "BALSA2";
    auto& vazia = A.infUnidCargaVazia.New();
    vazia.idUnidCargaVazia = "CONT456";
    vazia.tpUnidCargaVazia = ucPallet;
}

// Documents of two kinds at one position of a municipality would share their groups' sections: each kind
// goes to a municipality of its own.
void PreencherDocumentos(TinfDoc& Doc) {
    // This reference is used again after two more municipalities are added, so it relies on New()
    // leaving existing entries in place.
    auto& primeiro = Doc.infMunDescarga.Items(0);
    auto& segundo = Doc.infMunDescarga.New();
    segundo.cMunDescarga = 3304557;
    segundo.xMunDescarga = "RIO DE JANEIRO";
    // The transported manifest has to be taken over before the Clear() below removes it from the
    // first municipality.
    segundo.infMDFeTransp.New() = primeiro.infMDFeTransp.Items(0);
    segundo.infMDFeTransp.New().chMDFe = "31240312345678000195580010000000991100000038";
    primeiro.infMDFeTransp.Clear();
    auto& terceiro = Doc.infMunDescarga.New();
    terceiro.cMunDescarga = 4106902;
    terceiro.xMunDescarga = "CURITIBA";
    auto& nfe = terceiro.infNFe.New();
    nfe.chNFe = "31240312345678000195550010000000011000000019";
    nfe.SegCodBarra = "123";
    nfe.peri.New().nONU = "1863";
    terceiro.infNFe.New().chNFe = "31240312345678000195550010000000021000000024";

    primeiro.infCTe.New().chCTe = "31240312345678000195570010000000021000000024";
    auto& peri = primeiro.infCTe.Items(0).peri.New();
    peri.nONU = "1202";
    peri.xNomeAE = "DIESEL";
    // Deepens the nesting under the first CT-e: its unit now has seals LT001 and LT002, the first
    // cargo unit LC001 and LC002, and a second cargo unit has no seal at all.
    auto& unidade = primeiro.infCTe.Items(0).infUnidTransp.Items(0);
    unidade.lacUnidTransp.New().nLacre = "LT002";
    unidade.infUnidCarga.Items(0).lacUnidCarga.New().nLacre = "LC002";
    unidade.infUnidCarga.New().idUnidCarga = "XYZU7654321";
}

}  // namespace

// Secoes lands right after the UF line, so it should open with its own section header; bare keys
// would fall into [emit]. An empty string leaves just the two sections.
std::string IniMinimo(const std::string& Secoes) {
    return "[ide]\r\nnMDF=7\r\n[emit]\r\nCNPJ=12345678000195\r\nUF=MG\r\n" + Secoes;
}

void PreencherListas(TMDFe& M, TModalMDFe Modal) {
    PreencherTudo(M, Modal, 3.0);
    // Drops the time of day: 14:05 becomes midnight of 9 March, and DateOf does the same to the
    // train's 12:00.
    M.Ide.dhEmi = EncodeDate(2024, 3, 9);
    M.Ide.dhIniViagem = EncodeDate(2024, 3, 10);
    M.ferrov.dhTrem = DateOf(M.ferrov.dhTrem);
    M.Ide.infMunCarrega.New() = {3170206, "UBERLANDIA"};
    M.Ide.infPercurso.New().UFPer = "RJ";
    M.Ide.infPercurso.New().UFPer = "ES";
    if (Modal == moRodoviario) PreencherRodo(M.rodo);
    if (Modal == moAquaviario) PreencherAquav(M.aquav);
    if (Modal == moFerroviario) M.ferrov.vag.New().serie = "DEF";
    PreencherDocumentos(M.infDoc);
    M.seg.Items(0).aver.New().nAver = "AV-0002";
    // The second insurer has only a name, beside a first one with two endorsement numbers.
    auto& seg = M.seg.New();
    seg.xSeg = "OUTRA SEGURADORA";
    M.lacres.New().nLacre = "L002";
    M.autXML.New().CNPJCPF = "12345678909";
    M.tot.qNFe = 1;
    M.tot.qMDFe = 2;
}

IdaEVolta EscreverELer(Manifesto& Original) {
    IdaEVolta r;
    r.Xml = Original.XMLOriginal();
    r.Texto = Original.GerarMDFeIni();
    // Constructing this component empties the running test's docs and mdfe folders, so files the
    // original saved there are gone afterwards.
    ComponenteMDFeTeste outro;
    TManifestos& lista = outro.Componente.Manifestos();
    lista.LoadFromIni(r.Texto);
    r.XmlLido = lista.Items(0).XMLOriginal();
    // Writes the whole list, whereas Texto came from a single item; the two correspond because the
    // list holds only what was loaded.
    r.TextoLido = lista.GerarIni();
    return r;
}

}  // namespace mdfe_teste
