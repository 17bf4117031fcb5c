// The business rules of one NF-e that follow the document rules in the same pass: each item, the totals against
// the sums of the items, and the payments.

#include <string>

#include "fiscal/nfe/ROZuNFeRegrasNegocio.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe::regras {

namespace {

// Compared in GLP() as a whole number. An item with this code must satisfy rules 854, 855 and 856,
// while rule 461 applies to the items without it.
constexpr int CodigoANPGLP = 210203001;
// Text that declares the absence of a GTIN. It satisfies rule 889, which an empty cEAN does not.
constexpr const char* SemGTIN = "SEM GTIN";
// Searched as one string by rule 725. The commas keep a four-digit code from matching across two
// neighbours, as 1015 would in 51015102, so a new code needs its own comma.
constexpr const char* CFOPsNFCe = "XXXX,5101,5102,5103,5104,5115,5405,5656,5667,5933";
// Operations with medicines that need no batch traceability.
constexpr const char* CFOPsMedicamentoSemRastro[] = {"5922", "6922", "5118", "6118", "5119", "6119", "5120", "6120"};

// Either sign is enough: NCM "00" or a filled cListServ. The answer frees the item from the full
// NCM of rule 777, sends its PIS and COFINS to the service sums and, outside an adjustment, keeps
// its vProd out of the product sum.
bool Servico(const TDetCollectionItem& I) { return Trim(I.Prod.NCM) == "00" || Preenchido(I.Imposto.ISSQN.cListServ); }

bool GLP(const TDetCollectionItem& I) { return I.Prod.comb.cProdANP == CodigoANPGLP; }

// A GTIN given as such, not left empty nor declared absent.
bool ComGTIN(const std::string& GTIN) { return Preenchido(GTIN) && GTIN != SemGTIN; }

// Treats an empty code and a declared absence alike, which lets rules 885 and 886 demand that cEAN
// and cEANTrib be given together.
bool SemGTINInformado(const std::string& GTIN) { return !Preenchido(GTIN) || Trim(GTIN) == SemGTIN; }

// Judged by the first digit of the CFOP, so "3102" is an import and an empty CFOP is not. Rule 743
// refuses such an item in an NFC-e, and AplicarRegrasItem notes it for the whole document.
bool Importacao(const TDetCollectionItem& I) { return !I.Prod.CFOP.empty() && I.Prod.CFOP[0] == '3'; }

// What the items add up to, in fixed point, and what any item tells of the whole document.
struct TSomas {
    // Units are the ten-thousandths that Fixo gives: 12.34 is held as 123400, so sums can be
    // compared with != without floating-point noise. With no counted item they stay 0 and match a
    // declared total of zero.
    int64_t vBC = 0, vICMS = 0, vICMSDeson = 0, vBCST = 0, vST = 0, vProd = 0, vFrete = 0, vSeg = 0, vDesc = 0;
    int64_t vII = 0, vIPI = 0, vPIS = 0, vCOFINS = 0, vPISServico = 0, vCOFINSServico = 0, vPISST = 0;
    int64_t vCOFINSST = 0, vOutro = 0, vFCP = 0, vFCPST = 0, vFCPSTRet = 0, vIPIDevol = 0, vTotTrib = 0;
    // One item with direct billing sets it for the whole document, and TotalEsperado then changes
    // its formula for all the items.
    bool FaturamentoDireto = false;
    // One imported item sets it, and rule 610 then no longer compares the invoice total.
    bool Importacao = false;
    // Set from version 4.00 on, and it switches off rule 772.
    bool ConsumoOutraUF = false;  // fuel consumed in a state other than the issuer's
};

using TRegraItem = TRegra<TDetCollectionItem>;

// Runs for each item of either model and in any version. NCM "00" passes as a service, while
// "8471" on goods fails because fewer than eight characters remain after Trim.
const TRegraItem RegrasItem[] = {
    {[](const TPassagem&, const TDetCollectionItem& i) { return !Servico(i) && Trim(i.Prod.NCM).size() < 8; },
     "777-Rejeição: Obrigatória a informação do NCM completo"},
};

// Runs when the model is 65. The rows are independent, so one item can add several lines, and
// their order here is the order of the messages.
const TRegraItem RegrasItemNFCe[] = {
    {[](const TPassagem&, const TDetCollectionItem& i) {
         const std::string cfop = SomenteDigitos(i.Prod.CFOP);
         // The empty test has to come first: find() of an empty string returns position 0, so a
         // missing CFOP would otherwise pass as a listed one.
         return cfop.empty() || std::string(CFOPsNFCe).find(cfop) == std::string::npos;
     },
     "725-Rejeição: NFC-e com CFOP inválido"},
    {[](const TPassagem&, const TDetCollectionItem& i) { return i.Prod.IndTot == itNaoSomaTotalNFe; },
     "774-Rejeição: NFC-e com indicador de item não participante do total"},
    {[](const TPassagem&, const TDetCollectionItem& i) { return !i.Prod.veicProd.chassi.empty(); },
     "736-Rejeição: NFC-e com grupo de Veículos novos"},
    {[](const TPassagem&, const TDetCollectionItem& i) { return i.Prod.med.Count() > 0; },
     "737-Rejeição: NFC-e com grupo de Medicamentos"},
    {[](const TPassagem&, const TDetCollectionItem& i) { return i.Prod.arma.Count() > 0; },
     "738-Rejeição: NFC-e com grupo de Armamentos"},
    {[](const TPassagem&, const TDetCollectionItem& i) { return !i.Prod.nRECOPI.empty(); },
     "348-Rejeição: NFC-e com grupo RECOPI"},
    {[](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.ICMS.CST == cst50; },
     "766-Rejeição: NFC-e com CST 50-Suspensão"},
    {[](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.ICMS.CST == cst51; },
     "740-Rejeição: NFC-e com CST 51-Diferimento"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         return i.Imposto.ICMS.CST == cstPart10 || i.Imposto.ICMS.CST == cstPart90;
     },
     "741-Rejeição: NFC-e com Partilha de ICMS entre UF"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         const TIPI& ipi = i.Imposto.IPI;
         // The presence of the group is inferred from its content: a filled cEnq or one nonzero
         // amount is enough, and a group with only zeros passes.
         return !ipi.cEnq.empty() || ipi.vBC != 0 || ipi.qUnid != 0 || ipi.vUnid != 0 || ipi.pIPI != 0 || ipi.vIPI != 0;
     },
     "742-Rejeição: NFC-e com grupo do IPI"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         const TII& ii = i.Imposto.II;
         // An import CFOP fails here even when the four amounts are zero.
         return ii.vBc > 0 || ii.vDespAdu > 0 || ii.vII > 0 || ii.vIOF > 0 || Importacao(i);
     },
     "743-Rejeição: NFC-e com grupo do II"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         const TPISST& st = i.Imposto.PISST;
         // One positive field counts as the group being present; a group of zeros is taken as
         // absent. The COFINS-ST row below works the same way.
         return st.vBc > 0 || st.pPis > 0 || st.qBCProd > 0 || st.vAliqProd > 0 || st.vPIS > 0;
     },
     "746-Rejeição: NFC-e com grupo do PIS-ST"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         const TCOFINSST& st = i.Imposto.COFINSST;
         return st.vBC > 0 || st.pCOFINS > 0 || st.qBCProd > 0 || st.vAliqProd > 0 || st.vCOFINS > 0;
     },
     "749-Rejeição: NFC-e com grupo da COFINS-ST"},
};

// Runs for model 55 from version 4.00 on. The negated comparison makes both a zero and a negative
// vPart fail.
const TRegraItem RegrasItemNFe400[] = {
    {[](const TPassagem&, const TDetCollectionItem& i) { return GLP(i) && !(i.Prod.comb.vPart > 0); },
     "856-Rejeição: Campo valor de partida não preenchido para produto GLP"},
};

const TRegraItem RegrasItemImpostos[] = {
    {[](const TPassagem& p, const TDetCollectionItem& i) {
         const TICMS& icms = i.Imposto.ICMS;
         // Only under these four codes is the tax compared with base times rate; an item with
         // another CST skips the comparison.
         const bool tributado = icms.CST == cst00 || icms.CST == cst10 || icms.CST == cst20 || icms.CST == cst70;
         // pICMS is a percentage, hence the division by 100. A base of 1000.00 at 18 gives 180.00:
         // a declared 180.01 is still accepted and 180.02 is rejected. Dentro rounds the
         // difference first, so floating-point noise cannot push an exact cent over the limit.
         // Documents of another purpose than fnNormal are not compared.
         return tributado && p.NFe.Ide.finNFe == fnNormal && !Dentro(icms.vICMS, icms.pICMS / 100 * icms.vBC, 0.01);
     },
     "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota"},
    {[](const TPassagem& p, const TDetCollectionItem& i) {
         return i.Imposto.ICMS.motDesICMS == mdiSuframa && p.NFe.Dest.ISUF.empty();
     },
     "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM"},
    {[](const TPassagem& p, const TDetCollectionItem& i) {
         const TISSQN& iss = i.Imposto.ISSQN;
         // With an issuer without IM, any single trace of ISSQN on the item is enough to fail: a
         // positive amount, rate or municipality, or a filled cListServ.
         return p.NFe.Emit.IM.empty() &&
                (iss.vBC > 0 || iss.vAliq > 0 || iss.vISSQN > 0 || iss.cMunFG > 0 || !iss.cListServ.empty());
     },
     "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         // Zero stands for a municipality that was not given and passes; just a positive code goes
         // on to MunicipioValido.
         return i.Imposto.ISSQN.cMunFG > 0 && !MunicipioValido(i.Imposto.ISSQN.cMunFG);
     },
     "287-Rejeição: Código Município do FG - ISSQN: dígito inválido"},
};

// Runs for both models from version 4.00 on. The GTIN rows overlap on purpose of their conditions:
// an empty cEAN beside a filled cEANTrib adds both 886 and 889, while "SEM GTIN" in both fields
// adds none of them.
const TRegraItem RegrasItem400[] = {
    {[](const TPassagem&, const TDetCollectionItem& i) { return ComGTIN(i.Prod.cEAN) && !GTINValido(i.Prod.cEAN); },
     "611-Rejeição: GTIN (cEAN) inválido"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         return ComGTIN(i.Prod.cEAN) && !PrefixoGTINValido(i.Prod.cEAN);
     },
     "882-Rejeição: GTIN (cEAN) com prefixo inválido"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         // Rule 886 below is the mirror of this one, so a GTIN in either field requires one in the
         // other.
         return ComGTIN(i.Prod.cEAN) && SemGTINInformado(i.Prod.cEANTrib);
     },
     "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         return ComGTIN(i.Prod.cEANTrib) && !GTINValido(i.Prod.cEANTrib);
     },
     "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         return ComGTIN(i.Prod.cEANTrib) && !PrefixoGTINValido(i.Prod.cEANTrib);
     },
     "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         return ComGTIN(i.Prod.cEANTrib) && SemGTINInformado(i.Prod.cEAN);
     },
     "886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN"},
    {[](const TPassagem&, const TDetCollectionItem& i) { return !Preenchido(i.Prod.cEAN); },
     "889-Rejeição: Obrigatória a informação do GTIN para o produto"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         return i.Prod.indEscala == ieNaoRelevante && i.Prod.CNPJFab.empty();
     },
     "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         // An empty CNPJFab is left to rule 879, which asks for it just when indEscala is
         // ieNaoRelevante.
         return !i.Prod.CNPJFab.empty() && !CNPJValido(i.Prod.CNPJFab);
     },
     "489-Rejeição: CNPJFab informado inválido (DV ou zeros)"},
    {[](const TPassagem&, const TDetCollectionItem& i) { return GLP(i) && UpperCase(i.Prod.uTrib) != "KG"; },
     "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado"},
};

// Each lot is checked alone, so two bad lots of one item add two lines with the same item suffix.
// Both comparisons are strict, so equal dates pass.
const TRegra<TRastroCollectionItem> RegrasLote[] = {
    {[](const TPassagem& p, const TRastroCollectionItem& r) { return r.dFab > p.NFe.Ide.dEmi; },
     "877-Rejeição: Data de fabricação maior que a data de processamento"},
    {[](const TPassagem&, const TRastroCollectionItem& r) { return r.dFab > r.dVal; },
     "870-Rejeição: Data de validade incompatível com data de fabricação"},
};

// The rule takes two parts, the item and one of its medicines, because the lots and the CFOP
// belong to the item and cProdANVISA to the medicine. It runs once per medicine.
const TRegra<TDetCollectionItem, TmedCollectionItem> RegrasMedicamento[] = {
    {[](const TPassagem& p, const TDetCollectionItem& i, const TmedCollectionItem& m) {
         const TIde& ide = p.NFe.Ide;
         // A listed CFOP ends the rule before the other conditions are read. The comparison is
         // with the CFOP exactly as the item holds it.
         for (const char* cfop : CFOPsMedicamentoSemRastro)
             if (i.Prod.CFOP == cfop) return false;
         // All the conditions must hold together: an outgoing document of normal purpose, not sold
         // by internet or by telephone, with a medicine code and not a single lot on the item. One
         // lot is enough to satisfy the rule.
         return !m.cProdANVISA.empty() && i.Prod.rastro.Count() == 0 && ide.finNFe == fnNormal &&
                ide.indPres != pcInternet && ide.indPres != pcTeleatendimento && ide.tpNF == tnSaida;
     },
     "873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade"},
};

// The two rows split on GLP(): other products may not carry a positive percentage, and for GLP the
// three together must make up 100.
const TRegraItem RegrasCombustivel[] = {
    {[](const TPassagem&, const TDetCollectionItem& i) {
         const TComb& c = i.Prod.comb;
         return !GLP(i) && (c.pGLP > 0 || c.pGNn > 0 || c.pGNi > 0);
     },
     "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP"},
    {[](const TPassagem&, const TDetCollectionItem& i) {
         const TComb& c = i.Prod.comb;
         // Adding in fixed point keeps the test exact: 60, 30.5 and 9.5 become 600000 + 305000 +
         // 95000 = 1000000, which is Fixo(100). Three zero percentages fail.
         return GLP(i) && Fixo(c.pGLP) + Fixo(c.pGNn) + Fixo(c.pGNi) != Fixo(100);
     },
     "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100"},
};

// What an item that counts in the total adds to each sum.
const struct {
    // Pointer to the member that the row adds to. It lets a single loop in AplicarRegrasItem fill
    // the sums, so a new sum needs a member in TSomas, a row here and a rule in RegrasTotais.
    int64_t TSomas::*Soma;
    // Gives the amount in currency, before Fixo. The pass is a parameter because the vProd row
    // depends on the purpose of the document.
    Currency (*Valor)(const TPassagem&, const TDetCollectionItem&);
} Parcelas[] = {
    {&TSomas::vTotTrib, [](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.vTotTrib; }},
    {&TSomas::vBC, [](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.ICMS.vBC; }},
    {&TSomas::vICMS, [](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.ICMS.vICMS; }},
    {&TSomas::vICMSDeson, [](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.ICMS.vICMSDeson; }},
    {&TSomas::vBCST, [](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.ICMS.vBCST; }},
    {&TSomas::vST, [](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.ICMS.vICMSST; }},
    {&TSomas::vFrete, [](const TPassagem&, const TDetCollectionItem& i) { return i.Prod.vFrete; }},
    {&TSomas::vSeg, [](const TPassagem&, const TDetCollectionItem& i) { return i.Prod.vSeg; }},
    {&TSomas::vDesc, [](const TPassagem&, const TDetCollectionItem& i) { return i.Prod.vDesc; }},
    {&TSomas::vOutro, [](const TPassagem&, const TDetCollectionItem& i) { return i.Prod.vOutro; }},
    {&TSomas::vII, [](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.II.vII; }},
    {&TSomas::vIPI, [](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.IPI.vIPI; }},
    {&TSomas::vPIS, [](const TPassagem&, const TDetCollectionItem& i) { return Servico(i) ? 0 : i.Imposto.PIS.vPIS; }},
    {&TSomas::vCOFINS,
     [](const TPassagem&, const TDetCollectionItem& i) { return Servico(i) ? 0 : i.Imposto.COFINS.vCOFINS; }},
    {&TSomas::vPISServico,
     [](const TPassagem&, const TDetCollectionItem& i) { return Servico(i) ? i.Imposto.PIS.vPIS : 0; }},
    {&TSomas::vCOFINSServico,
     [](const TPassagem&, const TDetCollectionItem& i) { return Servico(i) ? i.Imposto.COFINS.vCOFINS : 0; }},
    {&TSomas::vPISST,
     [](const TPassagem&, const TDetCollectionItem& i) {
         const TPISST& st = i.Imposto.PISST;
         // The amount counts only when the item marks it as part of the total. Otherwise the row
         // adds 0 and TotalEsperado does not see it.
         return st.indSomaPISST == ispPISSTCompoe ? st.vPIS : 0;
     }},
    {&TSomas::vCOFINSST,
     [](const TPassagem&, const TDetCollectionItem& i) {
         const TCOFINSST& st = i.Imposto.COFINSST;
         return st.indSomaCOFINSST == iscCOFINSSTCompoe ? st.vCOFINS : 0;
     }},
    {&TSomas::vFCP, [](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.ICMS.vFCP; }},
    {&TSomas::vFCPST, [](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.ICMS.vFCPST; }},
    {&TSomas::vFCPSTRet, [](const TPassagem&, const TDetCollectionItem& i) { return i.Imposto.ICMS.vFCPSTRet; }},
    {&TSomas::vIPIDevol, [](const TPassagem&, const TDetCollectionItem& i) { return i.vIPIDevol; }},
    {&TSomas::vProd,
     [](const TPassagem& p, const TDetCollectionItem& i) {
         // The conditional operator binds looser than ||, so the whole condition picks between
         // vProd and 0. A service adds nothing here unless the document is an adjustment;
         // TotalEsperado takes the value of services from ISSQNtot.vServ.
         return !Servico(i) || p.NFe.Ide.finNFe == fnAjuste ? i.Prod.vProd : 0;
     }},
};

// The invoice total the sums call for; with direct billing of vehicles the tax substitution, its poverty fund
// and the returned IPI stay out.
int64_t TotalEsperado(const TPassagem& P, const TSomas& S) {
    // The value of services is the declared one, not a sum of items. ICMS, PIS, COFINS and FCP are
    // not added. For example, products of 100.00, freight of 10.00, a discount of 5.00 and vST of
    // 8.00 give 113.00, held as 1130000; with FaturamentoDireto set the result is 105.00.
    int64_t total = S.vProd + S.vFrete + S.vSeg + S.vOutro + S.vII + S.vIPI + Fixo(P.NFe.Total.ISSQNtot.vServ) +
                    S.vPISST + S.vCOFINSST - (S.vDesc + S.vICMSDeson);
    if (!S.FaturamentoDireto) total += S.vST + S.vFCPST + S.vIPIDevol;
    return total;
}

const TICMSTot& Totais(const TPassagem& P) { return P.NFe.Total.ICMSTot; }

// Not the opposite of NFCe(), which tests for 65: a document of some third model answers false to
// both.
bool Modelo55(const TPassagem& P) { return P.NFe.Ide.modelo == 55; }

// Runs once, after the last item, because each sum must be complete. Most rows compare in fixed
// point with no tolerance, so a difference of 0.0001 already fails; rules 564 and 610 allow a
// little.
const TRegra<TSomas> RegrasTotais[] = {
    {[](const TPassagem& p, const TSomas& s) {
         const TNFe& n = p.NFe;
         const std::string& uf = n.Emit.EnderEmit.UF;
         // All the conditions must hold, so a transfer between addresses with the same CNPJCPF
         // passes, and so does a delivery state that differs from the issuer's.
         return !s.ConsumoOutraUF && n.Ide.idDest == doInterestadual && n.Dest.EnderDest.UF == uf &&
                n.Dest.CNPJCPF != n.Emit.CNPJCPF && n.Entrega.UF == uf;
     },
     "772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"},
    {[](const TPassagem& p, const TSomas& s) { return s.vBC != Fixo(Totais(p).vBC); },
     "531-Rejeição: Total da BC ICMS difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return s.vICMS != Fixo(Totais(p).vICMS); },
     "532-Rejeição: Total do ICMS difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return s.vICMSDeson != Fixo(Totais(p).vICMSDeson); },
     "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return s.vBCST != Fixo(Totais(p).vBCST); },
     "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return s.vST != Fixo(Totais(p).vST); },
     "534-Rejeição: Total do ICMS-ST difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) {
         // The division by 10000 brings both sides back to currency units, which the tolerance is
         // given in. A sum of 100.005 against a declared 100.00 passes, and a difference of a full
         // cent fails.
         return !Dentro(s.vProd / 10000.0, Fixo(Totais(p).vProd) / 10000.0, 0.009);
     },
     "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return s.vFrete != Fixo(Totais(p).vFrete); },
     "535-Rejeição: Total do Frete difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return s.vSeg != Fixo(Totais(p).vSeg); },
     "536-Rejeição: Total do Seguro difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return s.vDesc != Fixo(Totais(p).vDesc); },
     "537-Rejeição: Total do Desconto difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return s.vII != Fixo(Totais(p).vII); },
     "601-Rejeição: Total do II difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return s.vIPI != Fixo(Totais(p).vIPI); },
     "538-Rejeição: Total do IPI difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return s.vPIS != Fixo(Totais(p).vPIS); },
     "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS"},
    {[](const TPassagem& p, const TSomas& s) { return s.vCOFINS != Fixo(Totais(p).vCOFINS); },
     "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS"},
    {[](const TPassagem& p, const TSomas& s) { return s.vOutro != Fixo(Totais(p).vOutro); },
     "604-Rejeição: Total do vOutro difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return s.vPISServico != Fixo(p.NFe.Total.ISSQNtot.vPIS); },
     "608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN"},
    {[](const TPassagem& p, const TSomas& s) { return s.vCOFINSServico != Fixo(p.NFe.Total.ISSQNtot.vCOFINS); },
     "609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN"},
    {[](const TPassagem& p, const TSomas& s) { return s.vFCP != Fixo(Totais(p).vFCP); },
     "861-Rejeição: Total do FCP difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return Modelo55(p) && s.vFCPST != Fixo(Totais(p).vFCPST); },
     "862-Rejeição: Total do FCP ST difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return Modelo55(p) && s.vFCPSTRet != Fixo(Totais(p).vFCPSTRet); },
     "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) { return Modelo55(p) && s.vIPIDevol != Fixo(Totais(p).vIPIDevol); },
     "863-Rejeição: Total do IPI devolvido difere do somatório dos itens"},
    {[](const TPassagem& p, const TSomas& s) {
         // Two totals are accepted: the expected one exactly, or the one without the deduction of
         // vICMSDeson, within 0.009. With products of 100.00 and vICMSDeson of 18.00, both 82.00
         // and 100.00 pass.
         const int64_t esperado = TotalEsperado(p, s), declarado = Fixo(Totais(p).vNF);
         return !s.Importacao && esperado != declarado &&
                !Dentro((esperado + s.vICMSDeson) / 10000.0, declarado / 10000.0, 0.009);
     },
     "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."},
    {[](const TPassagem& p, const TSomas& s) { return s.vTotTrib != Fixo(Totais(p).vTotTrib); },
     "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens"},
};

// The payments of a sale or a complement, against their sum.
const TRegra<int64_t> RegrasPagamento[] = {
    {[](const TPassagem& p, const int64_t&) {
         // Applies to the NFC-e alone, where one entry marked fpSemPagamento among several is
         // enough to fail. The sum is not used.
         if (!p.NFCe()) return false;
         for (const TpagCollectionItem& pagamento : p.NFe.pag)
             if (pagamento.tPag == fpSemPagamento) return true;
         return false;
     },
     "899-Rejeição: Informado incorretamente o campo meio de pagamento"},
    {[](const TPassagem& p, const int64_t& soma) { return p.NFCe() && Fixo(Totais(p).vNF) > soma; },
     "865-Rejeição: Total dos pagamentos menor que o total da nota"},
    {[](const TPassagem& p, const int64_t& soma) { return Fixo(p.NFe.pag.vTroco) == 0 && Fixo(Totais(p).vNF) < soma; },
     "866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota"},
    {[](const TPassagem& p, const int64_t& soma) {
         // Zero change is left to rule 866. With a total of 87.50 and payments of 100.00, a change
         // of 12.50 passes because 100.00 - 12.50 gives the total back.
         const int64_t troco = Fixo(p.NFe.pag.vTroco);
         return troco > 0 && Fixo(Totais(p).vNF) != soma - troco;
     },
     "869-Rejeição: Valor do troco incorreto"},
};

// Checked entry by entry, so a return with two real means of payment adds the message twice.
const TRegra<TpagCollectionItem> RegrasPagamentoDevolucao[] = {
    {[](const TPassagem&, const TpagCollectionItem& pagamento) { return pagamento.tPag != fpSemPagamento; },
     "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento"},
};

// Below version 4.00 the sum must equal the total exactly, and vTroco is not taken into account.
const TRegra<int64_t> RegrasPagamentoNFCeAnterior[] = {
    {[](const TPassagem& p, const int64_t& soma) { return soma != Fixo(Totais(p).vNF); },
     "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal"},
};

// Checks one item and adds it to Somas in the same visit. Failures only add lines to P.Erros, so
// an item that breaks rules still enters the sums, and the totals are compared as the document
// states them.
void AplicarRegrasItem(TPassagem& P, const TDetCollectionItem& Item, TSomas& Somas) {
    // Tells the lines of one item from those of another; the lot and medicine rules share it, as
    // they have no number of their own.
    const std::string sufixo = " [nItem: " + std::to_string(Item.Prod.nItem) + "]";
    const bool versao400 = P.Versao() >= 4.00;
    Aplicar(P, RegrasItem, sufixo, Item);
    if (P.NFCe())
        Aplicar(P, RegrasItemNFCe, sufixo, Item);
    else if (Modelo55(P) && versao400)
        Aplicar(P, RegrasItemNFe400, sufixo, Item);
    Aplicar(P, RegrasItemImpostos, sufixo, Item);
    if (versao400) {
        Aplicar(P, RegrasItem400, sufixo, Item);
        const std::string& consumo = Item.Prod.comb.UFcons;
        // An empty UFcons says nothing about the state and leaves the flag alone. The flag is only
        // ever raised, so a later item cannot undo it.
        if (!consumo.empty() && consumo != P.NFe.Emit.EnderEmit.UF) Somas.ConsumoOutraUF = true;
        for (const TRastroCollectionItem& lote : Item.Prod.rastro) Aplicar(P, RegrasLote, sufixo, lote);
        for (const TmedCollectionItem& medicamento : Item.Prod.med)
            Aplicar(P, RegrasMedicamento, sufixo, Item, medicamento);
        Aplicar(P, RegrasCombustivel, sufixo, Item);
    }

    // These two flags have to be set before the return below: an item that stays out of the total
    // still marks the whole document.
    if (Item.Prod.veicProd.tpOP == toFaturamentoDireto) Somas.FaturamentoDireto = true;
    if (Importacao(Item)) Somas.Importacao = true;
    // The item has been checked by now but adds to none of the sums.
    if (Item.Prod.IndTot != itSomaTotalNFe) return;
    // Each amount is rounded to four decimals before it is added, so 0.1 and 0.2 become 1000 +
    // 2000 = 3000 exactly, whatever the number of items.
    for (const auto& parcela : Parcelas) Somas.*parcela.Soma += Fixo(parcela.Valor(P, Item));
}

// Chooses the payment table by version first, then by purpose. Below 4.00 only the NFC-e is
// checked; from 4.00 on normal and complementary documents use the sum, returns use the single
// entries, and other purposes have no payment rule.
void AplicarRegrasPagamento(TPassagem& P) {
    const double versao = P.Versao();
    int64_t soma = 0;
    // Without entries the sum is 0, so a 4.00 NFC-e of normal purpose with a positive total fails
    // rule 865.
    for (const TpagCollectionItem& pagamento : P.NFe.pag) soma += Fixo(pagamento.vPag);
    if (P.NFCe() && versao < 4.00) {
        Aplicar(P, RegrasPagamentoNFCeAnterior, "", soma);
        return;
    }
    if (versao < 4.00) return;
    const TpcnFinalidadeNFe finalidade = P.NFe.Ide.finNFe;
    if (finalidade == fnNormal || finalidade == fnComplementar)
        Aplicar(P, RegrasPagamento, "", soma);
    else if (finalidade == fnDevolucao)
        for (const TpagCollectionItem& pagamento : P.NFe.pag) Aplicar(P, RegrasPagamentoDevolucao, "", pagamento);
}

}  // namespace

// The order matters: the totals need the sums and flags of all the items, and the messages come
// out as items, totals, payments. Lines are appended to what P.Erros already holds. The sums live
// only for this call, so a second pass starts again from zero.
void AplicarRegrasItensTotaisPagamentos(TPassagem& P) {
    TSomas somas;
    for (const TDetCollectionItem& item : P.NFe.Det) AplicarRegrasItem(P, item, somas);
    Aplicar(P, RegrasTotais, "", somas);
    AplicarRegrasPagamento(P);
}

}  // namespace nfe::regras
