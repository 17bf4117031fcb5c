#include "NFeWFixtureImpostos.h"

#include "NFeWFixtureItens.h"
#include "platform/rtl/DateTime.h"

namespace nfe_teste {
using namespace nfe;

namespace {

// A service of consultancy in São Paulo, item 01.07 of the list, with every field of layout 3.10.
void Servico(TDetCollectionItem& Item) {
    Item.Prod.NCM = "00";
    Item.Prod.CFOP = "5.933";
    TISSQN& s = Item.Imposto.ISSQN;
    s.vBC = 21;
    s.vAliq = 5;
    s.vISSQN = 1.05;
    s.cMunFG = 3550308;
    s.cListServ = "01.07";
    s.vDeducao = 1;
    s.vOutro = 0.5;
    s.vDescIncond = 0.25;
    s.vDescCond = 0.1;
    s.vISSRet = 0.2;
    s.indISS = iiExigivel;
    s.cServico = "SERV-AÇÃO";
    s.cMun = 3550308;
    s.cPais = 1058;
    s.nProcesso = "PROC-1";
    s.indIncentivo = iiNao;
}

}  // namespace

void TornarNFCe(TNFe& NFe) {
    NFe.Ide.modelo = 65;
    NFe.Ide.tpImp = tiNFCe;
    NFe.Ide.idDest = doInterna;
    NFe.Dest = TDest{};
}

std::string ContribuicoesZeradas(double Versao) {
    const std::string taxa = Versao >= 3.10 ? "0.0000" : "0.00";
    return "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>" + taxa +
           "</pPIS><vPIS>0.00</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>0.00</vBC><pCOFINS>" + taxa +
           "</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSAliq></COFINS>";
}

void PreencherItensOutrosImpostos(TNFe& NFe) {
    NFe.Emit.CRT = crtRegimeNormal;

    // IPI by percentage with the producer and seal, PIS and COFINS by rate with their substitution, the share
    // with the destination state, the returned tax and both kinds of notes.
    TDetCollectionItem& percentual = NovoItem(NFe, "Bebida de Ação");
    TIPI& ipi = percentual.Imposto.IPI;
    ipi.CNPJProd = "11222333000181";
    ipi.cSelo = "SELO-AÇÃO";
    ipi.qSelo = 2;
    ipi.CST = ipi50;
    ipi.vBC = 21;
    ipi.pIPI = 10;
    ipi.vIPI = 2.1;
    percentual.Imposto.PIS = {pis02, 21, 1.65, 0.35, 0, 0};
    percentual.Imposto.COFINS.CST = cof01;
    percentual.Imposto.COFINS.vBC = 21;
    percentual.Imposto.COFINS.pCOFINS = 7.6;
    percentual.Imposto.COFINS.vCOFINS = 1.6;
    percentual.Imposto.PISST = {21, 1.65, 0, 0, 0.35, ispPISSTCompoe};
    percentual.Imposto.COFINSST = {21, 7.6, 0, 0, 1.6, iscCOFINSSTNaoCompoe};
    percentual.Imposto.ICMSUFDest = {21, 21, 2, 18, 12, 100, 0.42, 1.26, 0};
    percentual.pDevol = 100;
    percentual.vIPIDevol = 2.1;
    percentual.obsCont = {"Lote \"A\" <1> & Ação", "Lote 42"};
    percentual.obsFisco = {"Regime", "Especial de ação"};

    // IPI by quantity without a framing code (written as 999), the import tax of an import, PIS and COFINS by
    // quantity.
    TDetCollectionItem& importado = NovoItem(NFe, "Cigarro importado");
    importado.Prod.CFOP = "3.102";
    TIPI& ipiQtde = importado.Imposto.IPI;
    ipiQtde.CST = ipi99;
    ipiQtde.qUnid = 2;
    ipiQtde.vUnid = 0.75;
    ipiQtde.vIPI = 1.5;
    importado.Imposto.II = {21, 3.5, 2.1, 0.3};
    importado.Imposto.PIS = {pis03, 0, 0, 0.2, 2, 0.1};
    importado.Imposto.COFINS.CST = cof03;
    importado.Imposto.COFINS.qBCProd = 2;
    importado.Imposto.COFINS.vAliqProd = 0.45;
    importado.Imposto.COFINS.vCOFINS = 0.9;

    // IPI not taxed, PIS and COFINS not taxed.
    TDetCollectionItem& isento = NovoItem(NFe, "Livro");
    isento.Imposto.IPI.CST = ipi53;
    isento.Imposto.IPI.cEnq = "301";
    isento.Imposto.PIS.CST = pis07;
    isento.Imposto.COFINS.CST = cof07;

    // The other situations: PIS by percentage, COFINS by quantity.
    TDetCollectionItem& outras = NovoItem(NFe, "Outras operações");
    outras.Imposto.PIS = {pis99, 21, 1.65, 0.35, 0, 0};
    outras.Imposto.COFINS.CST = cof49;
    outras.Imposto.COFINS.qBCProd = 2;
    outras.Imposto.COFINS.vAliqProd = 0.45;
    outras.Imposto.COFINS.vCOFINS = 0.9;

    Servico(NovoItem(NFe, "Consultoria em informática"));
    TISSQNtot& iss = NFe.Total.ISSQNtot;
    iss.vServ = 21;
    iss.vBC = 21;
    iss.vISS = 1.05;
    iss.dCompet = EncodeDate(2024, 3, 5);
    iss.cRegTrib = RTISSMEEPP;
}

void PreencherItensOutrosImpostosNFCe(TNFe& NFe) {
    // Nothing set: neither PIS nor COFINS. The taxed IPI is left out of an NFC-e.
    TDetCollectionItem& semContribuicoes = NovoItem(NFe, "Água mineral");
    semContribuicoes.Imposto.IPI = {"", "", "", 0, "999", ipi50, 21, 0, 0, 10, 2.1};

    TDetCollectionItem& naoTributado = NovoItem(NFe, "Pão francês");
    naoTributado.Imposto.PIS.CST = pis07;
    naoTributado.Imposto.COFINS.CST = cof06;
    naoTributado.obsFisco = {"Benefício", "Isenção de ação"};

    TDetCollectionItem& outras = NovoItem(NFe, "Brinde");
    outras.Imposto.PIS.CST = pis49;
    outras.Imposto.COFINS.CST = cof99;

    Servico(NovoItem(NFe, "Instalação"));
    NFe.Total.ISSQNtot.vServ = 21;
    NFe.Total.ISSQNtot.dCompet = EncodeDate(2024, 3, 5);
    NFe.Total.ISSQNtot.cRegTrib = RTISSNenhum;
}

}  // namespace nfe_teste
