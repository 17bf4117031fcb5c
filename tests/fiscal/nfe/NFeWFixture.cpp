/*
 * Fills an NF-e model with fixed values and supports the tests that write it as XML. The two
 * filling functions work on separate groups, so a test can use the first alone or both.
 * GerarVerificado prepares the writer, generates and parses the result, and the remaining helpers
 * count or cut text in that XML and in the writer's alerts. The key functions build access keys
 * whose digits have to agree with the values filled in.
 */
#include "NFeWFixture.h"

#include <gtest/gtest.h>

#include "XmlTeste.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"

namespace nfe_teste {
using namespace nfe;

// Sets the identification and the two parties and leaves other groups as they are. State, month,
// issuer, model, series, number and cNF appear again in ChaveFixture, so a change to one of them
// here has to be made there too.
void PreencherNFe(TNFe& NFe, double Versao) {
    NFe.infNFe.Versao = Versao;
    TIde& ide = NFe.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = "Venda de produção do estabelecimento";
    ide.indPag = ipPrazo;
    ide.modelo = 55;
    ide.serie = 1;
    ide.nNF = 123;
    ide.dEmi = EncodeDateTime(2024, 3, 5, 10, 0, 0);
    ide.dSaiEnt = EncodeDateTime(2024, 3, 6, 0, 0, 0);
    ide.tpNF = tnSaida;
    ide.idDest = doInterestadual;
    ide.cMunFG = 3550308;
    ide.tpImp = tiRetrato;
    ide.tpEmis = teNormal;
    ide.tpAmb = taProducao;
    ide.finNFe = fnNormal;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = "TALVI 1.0";

    TEmit& emit = NFe.Emit;
    emit.CNPJCPF = "12345678000195";
    emit.xNome = "Comércio de Peças Ação Ltda";
    emit.xFant = "Peças Ação";
    emit.EnderEmit.xLgr = "Rua da Consolação";
    emit.EnderEmit.nro = "1200";
    emit.EnderEmit.xBairro = "Consolação";
    emit.EnderEmit.cMun = 3550308;
    emit.EnderEmit.xMun = "São Paulo";
    emit.EnderEmit.UF = "SP";
    // The postal code is a number and loses its leading zero: 1302001 stands for 01302-001, and
    // writing it takes padding to eight digits.
    emit.EnderEmit.CEP = 1302001;
    emit.EnderEmit.cPais = 1058;
    emit.EnderEmit.xPais = "BRASIL";
    emit.EnderEmit.fone = "(11) 3214-5678";
    emit.IE = "111.222.333.444";
    emit.CRT = crtRegimeNormal;

    TDest& dest = NFe.Dest;
    // The recipient's CNPJ has punctuation while the issuer's is bare digits, so the model is
    // filled with both forms.
    dest.CNPJCPF = "11.222.333/0001-81";
    dest.xNome = "Transportes Ação Mineira S.A.";
    dest.EnderDest.xLgr = "Avenida Getúlio Vargas";
    dest.EnderDest.nro = "45";
    dest.EnderDest.xCpl = "Galpão 2";
    dest.EnderDest.xBairro = "Centro";
    dest.EnderDest.cMun = 3106200;
    dest.EnderDest.xMun = "Belo Horizonte";
    dest.EnderDest.UF = "MG";
    dest.EnderDest.CEP = 30112000;
    dest.EnderDest.cPais = 1058;
    dest.EnderDest.xPais = "BRASIL";
    dest.indIEDest = inContribuinte;
    dest.IE = "0623079040081";
    dest.Email = "compras@example.com.br";
}

// The amounts agree with each other, and a change to one usually needs another: products 300 plus
// freight 20 give vNF 320, and payments of 200 and 130 less 10 of change give 320 as well.
void PreencherGruposFinais(TNFe& NFe) {
    TICMSTot& icms = NFe.Total.ICMSTot;
    icms.vBC = 300;
    icms.vICMS = 36;
    icms.vICMSDeson = 1.5;
    icms.vFCPUFDest = 2;
    icms.vICMSUFDest = 3;
    icms.vICMSUFRemet = 4;
    icms.vFCP = 0.25;
    icms.vProd = 300;
    icms.vFrete = 20;
    icms.vPIS = 4.95;
    icms.vCOFINS = 22.8;
    icms.vNF = 320;
    icms.vTotTrib = 75.3;
    TISSQNtot& iss = NFe.Total.ISSQNtot;
    iss.vServ = 100;
    iss.vBC = 100;
    iss.vISS = 5;
    iss.dCompet = EncodeDate(2024, 3, 4);
    iss.vDeducao = 10;
    iss.vISSRet = 2;
    iss.cRegTrib = RTISSMEEPP;
    NFe.Total.retTrib.vBCIRRF = 100;
    NFe.Total.retTrib.vIRRF = 1.5;

    TTransp& transp = NFe.Transp;
    transp.modFrete = mfContaDestinatario;
    transp.Transporta = {
        "11.444.777/0001-61", "Transportadora Ação Ltda", "ISENTO", "Rodovia Anhanguera, km 20", "São Paulo", "SP"};
    transp.retTransp = {200, 200, 12, 24, "5351", 3550308};
    transp.veicTransp = {"ABC1D23", "SP", "12345678"};
    transp.Reboque.New() = {"DEF4G56", "MG", "RNTC-1"};
    transp.Reboque.New() = {"HIJ7K89", "PR", ""};
    TVolCollectionItem& caixas = transp.Vol.New();
    caixas.qVol = 2;
    caixas.esp = "CAIXA";
    caixas.marca = "AÇÃO";
    caixas.nVol = "1/2";
    caixas.pesoL = 18.5;
    caixas.pesoB = 20;
    caixas.Lacres.New().nLacre = "L-0001";
    caixas.Lacres.New().nLacre = "L-0002";
    // The second volume has a gross weight only, so its other fields keep their defaults, unlike
    // the full one before it.
    transp.Vol.New().pesoB = 12.5;

    // The invoice of 320 less 20 leaves 300, which the two instalments of 150 add up to.
    NFe.Cobr.Fat = {"123", 320, 20, 300};
    NFe.Cobr.Dup.New() = {"001", EncodeDate(2024, 4, 5), 150};
    NFe.Cobr.Dup.New() = {"002", EncodeDate(2024, 5, 5), 150};

    // tPag is not assigned for this payment, so it keeps the default of a new item; the card below
    // sets it.
    TpagCollectionItem& dinheiro = NFe.pag.New();
    dinheiro.indPag = ipVista;
    dinheiro.vPag = 200;
    TpagCollectionItem& cartao = NFe.pag.New();
    cartao.indPag = ipPrazo;
    cartao.tPag = fpCartaoCredito;
    cartao.xPag = "Cartão da loja";
    cartao.vPag = 130;
    cartao.tpIntegra = tiPagIntegrado;
    cartao.CNPJ = "11222333000181";
    cartao.tBand = bcMasterCard;
    cartao.cAut = "AUT-9";
    NFe.pag.vTroco = 10;
    NFe.infIntermed = {"11222333000181", "loja-ação"};

    TInfAdic& adic = NFe.InfAdic;
    adic.infAdFisco = "Redução de base conforme regulamento";
    adic.infCpl = "Entrega após as 18h";
    adic.obsCont.New() = {"LOTE", "Lote ação 42"};
    adic.obsFisco.New() = {"Regime", "Especial"};
    // The first process sets tpAto and not indProc, the second the reverse, so each leaves one of
    // the two at its default.
    TprocRefCollectionItem& sefaz = adic.procRef.New();
    sefaz.nProc = "PROC-1";
    sefaz.tpAto = taTermoAcordo;
    TprocRefCollectionItem& justica = adic.procRef.New();
    justica.nProc = "PROC-2";
    justica.indProc = ipJusticaFederal;

    NFe.exporta = {"SP", "Santos", "SP", "Porto de Santos", "Recinto Alfandegado"};
    NFe.compra = {"NE-1", "Pedido 9", "Contrato Ação"};
    TCana& cana = NFe.cana;
    cana.safra = "2022/2023";
    cana.ref = "03/2024";
    // The daily supplies 1.5 and 2.25 make the month's 3.75, and with the earlier 10 the total of
    // 13.75. Likewise 100 less the deduction of 5 leaves 95.
    cana.fordia.New() = {1, 1.5};
    cana.fordia.New() = {2, 2.25};
    cana.qTotMes = 3.75;
    cana.qTotAnt = 10;
    cana.qTotGer = 13.75;
    cana.deduc.New() = {"Taxa de Ação", 5};
    cana.vFor = 100;
    cana.vTotDed = 5;
    cana.vLiqFor = 95;

    NFe.infRespTec = {"12345678000195", "Responsável Técnico", "tecnico@example.com.br", "1132145678", 0, ""};
}

std::string ChaveFixture() {
    // The 43 digits are state 35, month 2403, the issuer's CNPJ, model 55, series 001, number
    // 000000123, emission type 1 and cNF 12345678. The check digit makes 44.
    const std::string inicio = "3524031234567800019555001000000123112345678";
    int digito = 0;
    DigitoChaveAcesso(digito, inicio);
    return inicio + std::to_string(digito);
}

std::string ChaveReferenciada(const std::string& Modelo) {
    // Modelo must have two digits, such as "55": 20 digits before it and 21 after it make the 43
    // that precede the check digit.
    const std::string inicio = "31240211222333000181" + Modelo + "001000000045100000045";
    int digito = 0;
    DigitoChaveAcesso(digito, inicio);
    return inicio + std::to_string(digito);
}

void PrepararEscritor(TNFeW& W) { W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN); }

std::string GerarVerificado(TNFeW& W) {
    PrepararEscritor(W);
    W.GerarXml();
    const std::string& xml = W.Gerador.ArquivoFormatoXML;
    std::string erro;
    // A malformed text is reported as a failure but still returned, so the caller's checks run as
    // well.
    EXPECT_TRUE(LerXml(xml, &erro)) << erro << "\n" << xml;
    return xml;
}

int Contar(const std::string& Texto, const std::string& Trecho) {
    int n = 0;
    // The search moves on by one character, so overlapping matches count: "aa" occurs twice in
    // "aaa".
    for (size_t p = Texto.find(Trecho); p != std::string::npos; p = Texto.find(Trecho, p + 1)) ++n;
    return n;
}

std::string Alertas(const TNFeW& W) {
    std::string r;
    for (int i = 0; i < W.Gerador.ListaDeAlertas.Count(); ++i) r += W.Gerador.ListaDeAlertas[i] + "\n";
    return r;
}

// Counts lines and not occurrences: a line that contains Trecho twice adds one.
int ContarAlertas(const TNFeW& W, const std::string& Trecho) {
    int n = 0;
    for (int i = 0; i < W.Gerador.ListaDeAlertas.Count(); ++i)
        if (W.Gerador.ListaDeAlertas[i].find(Trecho) != std::string::npos) ++n;
    return n;
}

std::string Elemento(const std::string& Xml, const std::string& Tag) {
    // The opening tag is matched with its closing bracket, so an element with attributes is not
    // found. In "<a><b>1</b></a>" the tag b gives "<b>1</b>".
    const size_t inicio = Xml.find("<" + Tag + ">");
    if (inicio == std::string::npos) return "";
    const std::string fim = "</" + Tag + ">";
    const size_t final = Xml.find(fim, inicio);
    return final == std::string::npos ? "" : Xml.substr(inicio, final + fim.size() - inicio);
}

}  // namespace nfe_teste
