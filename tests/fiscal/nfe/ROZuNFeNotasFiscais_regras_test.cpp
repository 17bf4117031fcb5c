// The business rules an NF-e or NFC-e is checked against before it is sent: each case changes a valid document
// and names every line the check must give, word for word.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NFeWFixture.h"
#include "NFeWFixtureItens.h"
#include "RegrasNegocioFixture.h"

namespace rozu_nfe_notas_fiscais_regras_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// A recipient abroad: no state registration, municipality code as given.
void Estrangeiro(TNFe& NFe, int cMun) {
    // Identifies the recipient by idEstrangeiro alone: CNPJCPF and IE are cleared because the
    // fixture's recipient is a domestic one, and the contributor indicator is set to match the
    // missing registration.
    NFe.Ide.idDest = doExterior;
    NFe.Dest.CNPJCPF = "";
    NFe.Dest.idEstrangeiro = "A1234567";
    NFe.Dest.indIEDest = inNaoContribuinte;
    NFe.Dest.IE = "";
    NFe.Dest.EnderDest.UF = "EX";
    NFe.Dest.EnderDest.cMun = cMun;
    NFe.Dest.EnderDest.xMun = "EXTERIOR";
    NFe.Dest.EnderDest.cPais = 1600;
    NFe.Dest.EnderDest.xPais = "CHINA";
}

// Sets the three fields of a contingency together. An Entrada of 0 stands for no entry time, so
// passing "" and 0 gives a contingency with neither reason nor start.
void Contingencia(TNFe& NFe, TpcnTipoEmissao Tipo, const std::string& Justificativa, TDateTime Entrada) {
    NFe.Ide.tpEmis = Tipo;
    NFe.Ide.xJust = Justificativa;
    NFe.Ide.dhCont = Entrada;
}

// The baseline for the cases of the other tests: both models must pass untouched, so that a line
// found after a change comes from that change and not from the fixture.
TEST(RegrasNegocio, ValidDocumentsPassWithoutText) {
    VerificarRegras({{"NF-e", false, Nada, {}}, {"NFC-e", true, Nada, {}}});
}

// Each case gives a name, whether the document is an NFC-e, the change to make and the lines
// expected; an empty list means the document must pass. Some add a flag and a change to the
// configuration. The lambda's second argument is the moment the times are counted from.
TEST(RegrasNegocio, DocumentRules) {
    // The time limits are tested from both sides: 4 minutes passes and 6 fails, ahead for the NF-e
    // and behind for the NFC-e. The margin of a minute or so around the limit keeps the result
    // from depending on how long the test itself takes to run.
    VerificarRegras({
        {"version 0 reads as 2.00",
         false,
         [](TNFe& n, TDateTime) { n.infNFe.Versao = 0; },
         {"701-Rejeição: Versão inválida", "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"}},
        {"issued 4 minutes ahead", false, [](TNFe& n, TDateTime a) { n.Ide.dEmi = a + 4 * UmMinuto; }, {}},
        {"issued 6 minutes ahead",
         false,
         [](TNFe& n, TDateTime a) { n.Ide.dEmi = a + 6 * UmMinuto; },
         {"703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"}},
        {"NFC-e issued 6 minutes ago",
         true,
         [](TNFe& n, TDateTime a) { n.Ide.dEmi = a - 6 * UmMinuto; },
         {"704-Rejeição: NFC-e com Data-Hora de emissão atrasada"}},
        {"NFC-e issued 4 minutes ago", true, [](TNFe& n, TDateTime a) { n.Ide.dEmi = a - 4 * UmMinuto; }, {}},
        {"NFC-e in contingency issued 6 minutes ago",
         true,
         [](TNFe& n, TDateTime a) {
             n.Ide.dEmi = a - 6 * UmMinuto;
             // The contingency starts 10 minutes back, so it is already in force when the document
             // is issued 6 minutes back. A start after the issue would describe a different
             // situation.
             Contingencia(n, teContingencia, "Sem comunicação com a SEFAZ", a - 10 * UmMinuto);
         },
         {}},
        {"SCAN without justification",
         false,
         [](TNFe& n, TDateTime) { Contingencia(n, teSCAN, "", 0); },
         {},
         false,
         [](TConfiguracoesNFe& c) { c.Geral().FormaEmissao = teSCAN; }},
        {"DPEC without justification", false, [](TNFe& n, TDateTime) { Contingencia(n, teDPEC, "", 0); }, {}},
        {"SVC-AN without justification",
         false,
         [](TNFe& n, TDateTime) { Contingencia(n, teSVCAN, "", 0); },
         {},
         false,
         [](TConfiguracoesNFe& c) { c.Geral().FormaEmissao = teSVCAN; }},
        {"pick-up abroad",
         false,
         [](TNFe& n, TDateTime) {
             n.Retirada.UF = "EX";
             n.Retirada.cMun = 9999999;
             n.Retirada.xMun = "EXTERIOR";
         },
         {"277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada"}},
        {"recipient CNPJ of 12 digits", false, [](TNFe& n, TDateTime) { n.Dest.CNPJCPF = "112223330001"; }, {}},
        {"recipient CNPJ of 13 digits", false, [](TNFe& n, TDateTime) { n.Dest.CNPJCPF = "1122233300018"; }, {}},
        {"complementary NF-e whose reference is of another issuer",
         false,
         [](TNFe& n, TDateTime) {
             n.Ide.finNFe = fnComplementar;
             TNFrefCollectionItem& r = n.Ide.NFref.New();
             r.RefNF = {35, "2402", "11222333000181", 1, 1, 10};
             r.RefNFP.CNPJCPF = "11222333000181";
         },
         {"269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"}},
        {"instalments due on days 10, 5 and none",
         false,
         [](TNFe& n, TDateTime) {
             n.Ide.dEmi = EncodeDateTime(2024, 3, 1, 10, 0, 0);
             // The fixture's own instalments are dropped first; otherwise they would be compared
             // with the new ones and add lines of their own.
             n.Cobr.Dup.Clear();
             n.Cobr.Dup.New() = {"001", EncodeDate(2024, 3, 10), 150};
             n.Cobr.Dup.New() = {"002", EncodeDate(2024, 3, 5), 100};
             // A date of 0 means no due date. It is below the issue date, which gives 894, and
             // below the previous 5 March, which gives the second 867. One instalment can thus
             // give two lines.
             n.Cobr.Dup.New() = {"003", 0, 50};
         },
         {"867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela "
          "anterior",
          "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão",
          "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela "
          "anterior"}},
        {"download allowed to nobody",
         false,
         [](TNFe& n, TDateTime) { n.autXML.New(); },
         {"325-Rejeição: CPF autorizado para download inválido"}},
        {"series outside the key",
         false,
         [](TNFe& n, TDateTime) { n.Ide.serie = 2; },
         {"502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos "
          "correspondentes"},
         true},
        {"wrong check digit",
         false,
         [](TNFe& n, TDateTime) {
             // Taken by reference, so the last character of the Id changes in place and the other
             // digits of the key still agree with the fields of the document.
             char& digito = n.infNFe.ID.back();
             // Moves to the next digit and wraps round, 3 to 4 and 9 to 0. The result is always a
             // different digit and never a non-digit, so the key is wrong in its check digit
             // alone.
             digito = digito == '9' ? '0' : digito + 1;
         },
         {"253-Rejeição: Digito Verificador da chave de acesso composta inválida"},
         true},
        {"recipient abroad in a municipality of São Paulo",
         false,
         [](TNFe& n, TDateTime) { Estrangeiro(n, 3550308); },
         {"509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior"}},
        {"recipient abroad", false, [](TNFe& n, TDateTime) { Estrangeiro(n, 9999999); }, {}},
    });
}

// The document as one whose single item is a service: its amounts go to the service totals.
void ComoServico(TNFe& NFe) {
    Produto(NFe).NCM = "00";
    TICMSTot& icms = NFe.Total.ICMSTot;
    TISSQNtot& iss = NFe.Total.ISSQNtot;
    // The amounts are copied before the ICMS totals are cleared below; in the reverse order zeros
    // would be copied. They only move from one group of totals to the other, so the invoice total
    // needs no change.
    iss.vServ = icms.vProd;
    iss.vPIS = icms.vPIS;
    iss.vCOFINS = icms.vCOFINS;
    icms.vProd = icms.vPIS = icms.vCOFINS = 0;
}

void ICMS(TNFe& NFe, Currency vBC, Currency pICMS, Currency vICMS) {
    TICMS& icms = NFe.Det[0].Imposto.ICMS;
    icms.vBC = NFe.Total.ICMSTot.vBC = vBC;
    icms.pICMS = pICMS;
    icms.vICMS = NFe.Total.ICMSTot.vICMS = vICMS;
}

// Liquefied petroleum gas, measured in the unit given.
void GLP(TNFe& NFe, const std::string& Unidade) {
    TProd& p = Produto(NFe);
    p.comb.cProdANP = 210203001;
    p.comb.descANP = "GLP";
    p.comb.pGLP = 100;
    p.comb.vPart = 90;
    p.uTrib = Unidade;
}

// An interstate sale to another party in the issuer's own state.
void InterestadualNoEstado(TNFe& NFe) {
    // Moves the recipient's address into the issuer's state and leaves idDest as the fixture has
    // it. State, code and name change together: 3550308 begins with 35, the code of SP, so the
    // address stays consistent.
    TenderDest& e = NFe.Dest.EnderDest;
    e.UF = "SP";
    e.cMun = 3550308;
    e.xMun = "São Paulo";
}

// Cases here often change an item and its totals together. Where a total is left alone on purpose,
// the expected line is the one that compares that total with the sum of the items.
TEST(RegrasNegocio, ItemAndTotalRules) {
    // An item that does not count towards the total leaves the sums of the items without its
    // amounts, while the document's totals keep them, so each of these comparisons fails. Two
    // cases share the list.
    const std::string nTotaisSemItem[] = {
        "531-Rejeição: Total da BC ICMS difere do somatório dos itens",
        "532-Rejeição: Total do ICMS difere do somatório dos itens",
        "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens",
        "535-Rejeição: Total do Frete difere do somatório dos itens",
        "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS",
        "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS",
        "861-Rejeição: Total do FCP difere do somatório dos itens",
        "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens",
    };
    const std::vector<std::string> totaisSemItem(std::begin(nTotaisSemItem), std::end(nTotaisSemItem));
    VerificarRegras({
        {"service item", false, [](TNFe& n, TDateTime) { ComoServico(n); }, {}},
        {"goods item with a 7-digit NCM",
         false,
         [](TNFe& n, TDateTime) { Produto(n).NCM = "1234567"; },
         {"777-Rejeição: Obrigatória a informação do NCM completo [nItem: 1]"}},
        {"imported item out of the total", false,
         [](TNFe& n, TDateTime) {
             Produto(n).IndTot = itNaoSomaTotalNFe;
             Produto(n).CFOP = "3102";
         },
         totaisSemItem},
        {"imported item out of the total, any invoice total", false,
         [](TNFe& n, TDateTime) {
             Produto(n).IndTot = itNaoSomaTotalNFe;
             Produto(n).CFOP = "3102";
             n.Total.ICMSTot.vNF = 5000;
         },
         [&] {
             // A copy, since totaisSemItem is const and stays as it is. The lambda is called on
             // the spot, so capturing by reference is enough.
             std::vector<std::string> linhas = totaisSemItem;
             linhas.push_back("869-Rejeição: Valor do troco incorreto");
             return linhas;
         }()},
        {"products 0.008 above their total", false, [](TNFe& n, TDateTime) { Produto(n).vProd = 300.008; }, {}},
        {"products 0.01 above their total",
         false,
         [](TNFe& n, TDateTime) {
             Produto(n).vProd = 300.01;
             // The invoice total and the first payment rise by the same 0.01. Were they left
             // alone, the rules on the invoice total or on the change could add lines of their
             // own.
             n.Total.ICMSTot.vNF = 320.01;
             n.pag[0].vPag = 200.01;
         },
         {"564-Rejeição: Total do Produto / Serviço difere do somatório dos itens"}},
        {"ICMS of 18% on 100.00 as 18.00", false, [](TNFe& n, TDateTime) { ICMS(n, 100, 18, 18); }, {}},
        {"ICMS of 18% on 100.00 as 18.05",
         false,
         [](TNFe& n, TDateTime) { ICMS(n, 100, 18, 18.05); },
         {"528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: 1]"}},
        {"invoice total with the relieved ICMS not taken off",
         false,
         [](TNFe& n, TDateTime) {
             // Item and total carry the same 1.50, so their sums agree. The invoice total keeps
             // the relieved ICMS in, and that way of adding it up is accepted too.
             n.Det[0].Imposto.ICMS.vICMSDeson = 1.5;
             n.Total.ICMSTot.vICMSDeson = 1.5;
         },
         {}},
        {"invoice total neither with nor without the relieved ICMS",
         false,
         [](TNFe& n, TDateTime) {
             n.Det[0].Imposto.ICMS.vICMSDeson = 1.5;
             n.Total.ICMSTot.vICMSDeson = 1.5;
             n.Total.ICMSTot.vNF = 319;
             // The payment falls by 1 along with the total, so the change stays right and 610
             // remains the one line.
             n.pag[0].vPag = 199;
         },
         {"610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
        {"LPG in kg", false, [](TNFe& n, TDateTime) { GLP(n, "kg"); }, {}},
        {"LPG in litres",
         false,
         [](TNFe& n, TDateTime) { GLP(n, "L"); },
         {"854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: 1]"}},
        {"interstate within the issuer's state, delivered there",
         false,
         [](TNFe& n, TDateTime) {
             InterestadualNoEstado(n);
             n.Entrega.UF = "SP";
             n.Entrega.cMun = 3550308;
             n.Entrega.xMun = "São Paulo";
             n.Entrega.xLgr = "Rua Augusta";
         },
         {"772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"}},
        {"interstate within the issuer's state, no delivery place",
         false,
         [](TNFe& n, TDateTime) { InterestadualNoEstado(n); },
         {}},
    });
}

TEST(RegrasNegocio, PaymentRules) {
    VerificarRegras({
        {"NFC-e paid twice without payment",
         true,
         [](TNFe& n, TDateTime) {
             for (TpagCollectionItem& p : n.pag) p.tPag = fpSemPagamento;
         },
         {"899-Rejeição: Informado incorretamente o campo meio de pagamento"}},
        {"return paid by two cards",
         false,
         [](TNFe& n, TDateTime) {
             n.Ide.finNFe = fnDevolucao;
             // A return has to refer to an earlier invoice; without this reference the case could
             // give a line other than those on payment.
             n.Ide.NFref.New().refNFe = ChaveReferenciada("55");
             n.pag[0].tPag = fpCartaoDebito;
         },
         {"871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento",
          "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento"}},
        {"payments above the total without change",
         false,
         [](TNFe& n, TDateTime) { n.pag.vTroco = 0; },
         {"866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da "
          "nota"}},
        {"payments above the total with their change", false, Nada, {}},
        {"NFC-e 3.10 paid other than its total",
         true,
         [](TNFe& n, TDateTime) { n.infNFe.Versao = 3.10; },
         {"767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal"}},
    });
}

// Follows one error string through three calls on a growing list, so the order of the steps
// matters: each call must replace what the last one left.
TEST(RegrasNegocio, TheListAddsEachTextOnce) {
    RegrasTeste t;
    TNotasFiscais& lista = t.T.Componente.NotasFiscais();
    // Starts with old text to show that a check without findings clears the string. The list is
    // still empty here, and that counts as valid.
    std::string erros = "anterior";
    EXPECT_TRUE(lista.ValidarRegrasdeNegocios(erros));
    EXPECT_EQ(erros, "");

    const std::string versao = "701-Rejeição: Versão inválida";
    const std::string pagamento = "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento";
    // Both invoices have the same number and the same faults, so their texts are identical and the
    // list gives them once.
    for (int i = 0; i < 2; ++i) t.NovaNota().NFe.infNFe.Versao = 0;
    EXPECT_FALSE(lista.ValidarRegrasdeNegocios(erros));
    EXPECT_EQ(erros, TextoRegras({versao, pagamento}) + "\r\n");

    // Number 124 makes the text a different one, although the faults are the same, so it is added
    // after the first. Repetition is judged on the whole text, number included.
    t.NovaNota(false, 124).NFe.infNFe.Versao = 0;
    t.NovaNota(false, 125);
    EXPECT_FALSE(lista.ValidarRegrasdeNegocios(erros));
    EXPECT_EQ(erros, TextoRegras({versao, pagamento}) + "\r\n" + TextoRegras({versao, pagamento}, 124) + "\r\n");
    // Index 3 is the fourth invoice, the valid number 125. Its own text stays empty even though
    // the check of the list failed.
    EXPECT_EQ(lista.Items(3).ErroRegrasdeNegocios(), "");
}

// Each case changes one field after the invoice has its key, leaving the Id as it was, so that the
// two disagree in that field. The last one does the reverse and strips the key from the Id.
TEST(RegrasNegocio, TheKeyMustHoldEachFieldOfTheDocument) {
    const struct {
        const char* campo;
        std::function<void(TNFe&)> mudar;
    } casos[] = {
        {"state", [](TNFe& n) { n.Ide.cUF = 31; }},
        {"year", [](TNFe& n) { n.Ide.dEmi -= 365; }},
        {"month", [](TNFe& n) { n.Ide.dEmi -= 31; }},
        {"issuer", [](TNFe& n) { n.Emit.CNPJCPF = "11222333000181"; }},
        {"model", [](TNFe& n) { n.Ide.modelo = 65; }},
        {"series", [](TNFe& n) { n.Ide.serie = 2; }},
        {"number", [](TNFe& n) { n.Ide.nNF = 124; }},
        {"emission type", [](TNFe& n) { n.Ide.tpEmis = teContingencia; }},
        {"numeric code", [](TNFe& n) { n.Ide.cNF = 10293848; }},
        {"Id", [](TNFe& n) { n.infNFe.ID = "NFe"; }},
    };
    // The first invoice is the control: its key must match before a mismatch in the others means
    // anything. It is used again after the loop, so adding invoices to the list must not move
    // those already there.
    RegrasTeste t;
    NotaFiscal& nota = t.NovaNota();
    EXPECT_TRUE(nota.ValidarConcatChave());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        // A new invoice for each case keeps the changes apart; on a shared one, the first change
        // would make all later cases fail the comparison by itself.
        NotaFiscal& outra = t.NovaNota();
        c.mudar(outra.NFe);
        EXPECT_FALSE(outra.ValidarConcatChave());
    }
    // A number wider than its field is compared by its rightmost digits.
    nota.NFe.Ide.nNF = 1000000123;
    // The key has nine digits for the number: 1000000123 is cut to 000000123, the same as for 123,
    // so the key still matches.
    EXPECT_TRUE(nota.ValidarConcatChave());
}

}  // namespace

}  // namespace rozu_nfe_notas_fiscais_regras_test
