/*
 * Builds invoices that pass the business rules, and runs tables of cases that change one and
 * compare the check's messages. The NFC-e starts as the finished NF-e and is then altered, so an
 * edit to PreencherNFeValida reaches both. The access key is derived from the document's own
 * fields, so Chavear has to follow the last change to any of them. VerificarRegras makes a new
 * component for each row, so neither invoices nor settings pass from one row to the next.
 */
#include "RegrasNegocioFixture.h"

#include <gtest/gtest.h>

#include "NFeWFixture.h"
#include "NFeWFixtureImpostos.h"
#include "NFeWFixtureItens.h"
#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"

namespace nfe_teste {
using namespace nfe;

TDateTime MomentoRegras() { return EncodeDateTime(2024, 3, 5, 13, 0, 0); }

void Chavear(TNFe& NFe) {
    const TIde& ide = NFe.Ide;
    // tpEmis goes through its text form so that the key carries the layout's code rather than the
    // enum's ordinal.
    NFe.infNFe.ID = "NFe" + MontarChaveAcesso(ide.cUF, ide.dEmi, NFe.Emit.CNPJCPF, ide.serie, ide.nNF,
                                              std::stoi(TipoEmissaoToStr(ide.tpEmis)), ide.cNF, ide.modelo, -1);
}

void PreencherNFeValida(TNFe& NFe, TDateTime Agora) {
    PreencherNFe(NFe);
    NFe.Ide.cNF = 10293847;  // the filler's code is one of the forbidden sequences
    NFe.Ide.tpAmb = taHomologacao;
    // UmMinuto is a fraction of a day: with Agora at 13:00, this gives 12:00.
    NFe.Ide.dEmi = Agora - 60 * UmMinuto;
    NFe.Emit.IE = "110.042.490.114";  // the filler's has no valid check digits

    // The one item carries the totals of the final groups: goods of 300.00 with freight, ICMS at 12%, the poverty
    // fund, PIS, COFINS and the taxes' estimate.
    TDetCollectionItem& item = NovoItem(NFe);
    TProd& p = item.Prod;
    p.cEAN = p.cEANTrib = "SEM GTIN";
    p.vUnCom = p.vUnTrib = 150;
    p.vProd = 300;
    p.vFrete = 20;
    TICMS& icms = item.Imposto.ICMS;
    icms.vBC = 300;
    // 300.00 x 12% = 36.00; change base and tax together.
    icms.vICMS = 36;
    icms.vFCP = 0.25;
    item.Imposto.PIS.vPIS = 4.95;
    item.Imposto.COFINS.vCOFINS = 22.8;
    item.Imposto.vTotTrib = 75.3;

    PreencherGruposFinais(NFe);
    NFe.Total.ICMSTot.vICMSDeson = 0;  // nothing relieved,
    NFe.Total.ISSQNtot = {};           // no service,
    NFe.Transp.veicTransp = {};        // and no vehicle in an interstate sale
    NFe.Transp.Reboque.Clear();
    Chavear(NFe);
}

void PreencherNFCeValida(TNFe& NFe, TDateTime Agora) {
    PreencherNFeValida(NFe, Agora);
    TornarNFCe(NFe);
    NFe.Ide.dEmi = Agora - UmMinuto;
    NFe.Ide.dSaiEnt = 0;
    NFe.Dest.indIEDest = inNaoContribuinte;
    Produto(NFe).CFOP = "5.102";
    NFe.Transp = {};
    NFe.Transp.modFrete = mfSemFrete;
    NFe.Cobr = {};
    NFe.compra = {};
    NFe.cana = {};
    // The key inherited from PreencherNFeValida predates TornarNFCe and the new issue date.
    Chavear(NFe);
}

// Members initialise in declaration order: the clock is fixed before Agora is read through T.
RegrasTeste::RegrasTeste()
    : Relogio(std::make_unique<RelogioFixo>(MomentoRegras())), Agora(DataHoraFusoConfigurado(T.Componente)) {}

NotaFiscal& RegrasTeste::NovaNota(bool NFCe, int nNF) {
    NotaFiscal& nota = T.Componente.NotasFiscais().Add();
    if (NFCe)
        PreencherNFCeValida(nota.NFe, Agora);
    else
        PreencherNFeValida(nota.NFe, Agora);
    nota.NFe.Ide.nNF = nNF;
    Chavear(nota.NFe);
    return nota;
}

std::string TextoRegras(const std::vector<std::string>& Linhas, int nNF) {
    if (Linhas.empty()) return "";
    std::string texto = "Erro(s) nas Regras de negócios da nota: " + std::to_string(nNF) + "\r\n";
    for (const std::string& linha : Linhas) texto += linha + "\r\n";
    return texto;
}

void VerificarRegras(const std::vector<CasoRegra>& Casos) {
    for (const CasoRegra& c : Casos) {
        SCOPED_TRACE(c.nome);
        RegrasTeste t;
        if (c.configurar) c.configurar(t.T.Config());
        NotaFiscal& nota = t.NovaNota(c.nfce);
        c.mudar(nota.NFe, t.Agora);
        if (!c.manterChave) Chavear(nota.NFe);
        // The validation comes first, because the next line reads the text it leaves.
        EXPECT_EQ(nota.ValidarRegrasdeNegocios(), c.linhas.empty());
        EXPECT_EQ(nota.ErroRegrasdeNegocios(), TextoRegras(c.linhas));
    }
}

}  // namespace nfe_teste
