// Every business rule of an NF-e or NFC-e, one row or more each, on a valid document changed only where the row
// says; each row names every line the check must give, word for word.
#include <gtest/gtest.h>

#include <string>

#include "NFeWFixture.h"
#include "NFeWFixtureItens.h"
#include "RegrasNegocioFixture.h"

namespace rozu_nfe_notas_fiscais_regras_tabelas_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// Kept as a constant because the row of a return without reference expects this line twice.
const std::string L871 = "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento";

// Builds the line of a rule that is checked per item, which ends with the item number. The rows
// change the first item, hence the fixed 1. Lines about the whole document, such as the totals,
// are written without it.
std::string Item(const std::string& Mensagem) { return Mensagem + " [nItem: 1]"; }

void Contingencia(TNFe& NFe, TpcnTipoEmissao Tipo, TDateTime Entrada) {
    NFe.Ide.tpEmis = Tipo;
    NFe.Ide.xJust = "Sem comunicação com a SEFAZ";
    NFe.Ide.dhCont = Entrada;
}

// Changes the component's configuration, not the document. Rules 571 and 713 compare the two, so
// their rows leave the document as it is and pass Nada as its change.
void Emissao(TConfiguracoesNFe& C, TpcnTipoEmissao Tipo) { C.Geral().FormaEmissao = Tipo; }

// Adds one reference to an NF-e of model 55 and returns the entry inside the collection. Calling
// it twice adds two entries, which is how the row with two references is built.
TNFrefCollectionItem& Referencia(TNFe& NFe) {
    TNFrefCollectionItem& r = NFe.Ide.NFref.New();
    r.refNFe = ChaveReferenciada("55");
    return r;
}

// These rules hold for both models, and the rows run them on an NF-e. The document belongs to an
// issuer in São Paulo, which is why municipality 3106200 or an authority of MG counts as another
// state.
TEST(RegrasNegocioTabelas, RulesOfEveryDocument) {
    VerificarRegras({
        {"numeric code equal to the number",
         false,
         [](TNFe& n, TDateTime) { n.Ide.cNF = n.Ide.nNF; },
         {"897-Rejeição: Código numérico em formato inválido "}},
        {"issuer of another state than the authority's",
         false,
         Nada,
         {"226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
         false,
         [](TConfiguracoesNFe& c) { c.WebServices().SetUF("MG"); }},
        {"issued 31 days ago",
         false,
         [](TNFe& n, TDateTime a) { n.Ide.dEmi = a - 31; },
         {"228-Rejeição: Data de Emissão muito atrasada"}},
        {"place of the taxable event with a wrong digit",
         false,
         [](TNFe& n, TDateTime) { n.Ide.cMunFG = 3550309; },
         {"270-Rejeição: Código Município do Fato Gerador: dígito inválido"}},
        {"place of the taxable event in another state",
         false,
         [](TNFe& n, TDateTime) { n.Ide.cMunFG = 3106200; },
         {"271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente"}},
        {"SVC emission outside contingency",
         false,
         [](TNFe& n, TDateTime) { n.Ide.tpEmis = teSVCAN; },
         {"570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"}},
        {"normal emission in SCAN contingency",
         false,
         Nada,
         {"571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN"},
         false,
         [](TConfiguracoesNFe& c) { Emissao(c, teSCAN); }},
        {"normal emission in SVC contingency",
         false,
         Nada,
         {"713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada"},
         false,
         [](TConfiguracoesNFe& c) { Emissao(c, teSVCRS); }},
        {"production document to homologation",
         false,
         [](TNFe& n, TDateTime) { n.Ide.tpAmb = taProducao; },
         {"252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do "
          "ambiente do Web Service)"}},
        {"invoice of the tax office in contingency",
         false,
         [](TNFe& n, TDateTime a) {
             // The rule needs both parts: an invoice issued by the tax office and an emission type
             // other than normal. Setting procEmi alone would not show what the row is about.
             n.Ide.procEmi = peAvulsaFisco;
             // One minute back keeps the entry clear of both date rules, 558 for the future and
             // 569 for the distant past, so 370 stands alone.
             Contingencia(n, teContingencia, a - UmMinuto);
         },
         {"370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido"}},
        {"normal emission with a justification",
         false,
         [](TNFe& n, TDateTime) { n.Ide.xJust = "Sem rede"; },
         {"556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal"}},
        {"security form without justification",
         false,
         [](TNFe& n, TDateTime) { n.Ide.tpEmis = teFSDA; },
         {"557-A Justificativa de entrada em contingência deve ser informada"}},
        {"contingency entered 6 minutes ahead",
         false,
         [](TNFe& n, TDateTime a) { Contingencia(n, teContingencia, a + 6 * UmMinuto); },
         {"558-Rejeição: Data de entrada em contingência posterior a data de recebimento"}},
        {"contingency entered 31 days ago",
         false,
         [](TNFe& n, TDateTime a) { Contingencia(n, teContingencia, a - 31); },
         {"569-Rejeição: Data de entrada em contingência muito atrasada"}},
        {"issuer CNPJ with a wrong digit",
         false,
         [](TNFe& n, TDateTime) { n.Emit.CNPJCPF = "12345678000196"; },
         {"253-Rejeição: Digito Verificador da chave de acesso composta inválida",
          "207-Rejeição: CNPJ do emitente inválido"}},
        {"issuer's municipality with a wrong digit",
         false,
         [](TNFe& n, TDateTime) { n.Emit.EnderEmit.cMun = 3550309; },
         {"272-Rejeição: Código Município do Emitente: dígito inválido"}},
        {"issuer's municipality in another state",
         false,
         [](TNFe& n, TDateTime) { n.Emit.EnderEmit.cMun = 3106200; },
         {"226-Rejeição: Código da UF do Emitente diverge da UF autorizadora",
          "273-Rejeição: Código Município do Emitente: difere da UF do emitente"}},
        {"issuer without registration",
         false,
         [](TNFe& n, TDateTime) { n.Emit.IE = ""; },
         {"229-Rejeição: IE do emitente não informada", "209-Rejeição: IE do emitente inválida "}},
        {"pick-up municipality with a wrong digit",
         false,
         [](TNFe& n, TDateTime) {
             // The state is given along with the code, so that its first two digits, 35, agree
             // with SP and the rule on differing states stays quiet.
             n.Retirada.UF = "SP";
             // São Paulo is 3550308, and this code differs in the last digit alone. The check
             // digit comes from 355030 with weights 1 and 2 in turn: 3 + (1+0) + 5 + 0 + 3 + 0 =
             // 12, and 20 - 12 = 8, so a 9 is wrong.
             n.Retirada.cMun = 3550309;
             n.Retirada.xMun = "São Paulo";
         },
         {"276-Rejeição: Código Município do Local de Retirada: dígito inválido"}},
        {"delivery abroad in a municipality of São Paulo",
         false,
         [](TNFe& n, TDateTime) {
             n.Entrega.UF = "EX";
             // The code is a valid one, so no line about its digit is expected. It breaks two
             // other rules at once: abroad calls for 9999999, and the 35 at its start does not
             // belong to EX.
             n.Entrega.cMun = 3550308;
             n.Entrega.xMun = "EXTERIOR";
         },
         {"515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\"",
          "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega"}},
        {"delivery municipality with a wrong digit",
         false,
         [](TNFe& n, TDateTime) {
             n.Entrega.UF = "SP";
             // The same wrong digit as in the pick-up row, now on the delivery address, which has
             // a line of its own: 278 instead of 276.
             n.Entrega.cMun = 3550309;
             n.Entrega.xMun = "São Paulo";
         },
         {"278-Rejeição: Código Município do Local de Entrega: dígito inválido"}},
        {"carrier CNPJ with a wrong digit",
         false,
         [](TNFe& n, TDateTime) { n.Transp.Transporta.CNPJCPF = "11.444.777/0001-62"; },
         {"542-Rejeição: CNPJ do Transportador inválido"}},
        {"carrier CPF with a wrong digit",
         false,
         [](TNFe& n, TDateTime) { n.Transp.Transporta.CNPJCPF = "123.456.789-00"; },
         {"543-Rejeição: CPF do Transportador inválido"}},
        {"carrier of 12 digits", false, [](TNFe& n, TDateTime) { n.Transp.Transporta.CNPJCPF = "114447770001"; }, {}},
        {"exempt carrier without state",
         false,
         [](TNFe& n, TDateTime) { n.Transp.Transporta.UF = ""; },
         {"559-Rejeição: UF do Transportador não informada"}},
        {"carrier registration with a wrong digit",
         false,
         [](TNFe& n, TDateTime) { n.Transp.Transporta.IE = "110042490115"; },
         {"544-Rejeição: IE do Transportador inválida"}},
        {"download allowed to a CNPJ with a wrong digit",
         false,
         [](TNFe& n, TDateTime) { n.autXML.New().CNPJCPF = "11222333000182"; },
         {"323-Rejeição: CNPJ autorizado para download inválido"}},
        {"download allowed to a CPF and a CNPJ",
         false,
         [](TNFe& n, TDateTime) {
             // The CPF has its punctuation and the CNPJ below has none. Both must pass, so the
             // check has to work on the digits and choose the rule by their kind.
             n.autXML.New().CNPJCPF = "123.456.789-09";
             // The valid twin of the 11222333000182 in the row before. The weighted sum for the
             // first check digit is 102, with remainder 3 by 11, giving 8; for the second it is
             // 120, with remainder 10, giving 1.
             n.autXML.New().CNPJCPF = "11222333000181";
         },
         {}},
    });
}

// The base NF-e is an interstate sale to a taxpayer in Minas Gerais. Rows on internal or foreign
// operations therefore have to change idDest, the recipient's address or both, and the side they
// leave alone explains the extra lines.
TEST(RegrasNegocioTabelas, RulesOfTheNFe) {
    VerificarRegras({
        {"leaves 31 days after reception",
         false,
         [](TNFe& n, TDateTime a) { n.Ide.dSaiEnt = a + 31; },
         {"504-Rejeição: Data de Entrada/Saída posterior ao permitido"}},
        {"left 31 days before reception",
         false,
         [](TNFe& n, TDateTime a) { n.Ide.dSaiEnt = a - 31; },
         {"505-Rejeição: Data de Entrada/Saída anterior ao permitido",
          "506-Rejeição: Data de Saída menor que a Data de Emissão"}},
        {"left before its issue",
         false,
         [](TNFe& n, TDateTime) { n.Ide.dSaiEnt = n.Ide.dEmi - UmMinuto; },
         {"506-Rejeição: Data de Saída menor que a Data de Emissão"}},
        {"printed as an NFC-e",
         false,
         [](TNFe& n, TDateTime) { n.Ide.tpImp = tiNFCe; },
         {"710-Rejeição: NF-e com formato de DANFE inválido"}},
        {"off-line contingency",
         false,
         [](TNFe& n, TDateTime a) { Contingencia(n, teOffLine, a - UmMinuto); },
         {"711-Rejeição: NF-e com contingência off-line"}},
        {"complementary without reference",
         false,
         [](TNFe& n, TDateTime) { n.Ide.finNFe = fnComplementar; },
         {"254-Rejeição: NF-e complementar não possui NF referenciada"}},
        {"complementary with two references",
         false,
         [](TNFe& n, TDateTime) {
             // A complementary invoice needs exactly one reference: none gives 254 in the row
             // before, and the second one added here gives 255.
             n.Ide.finNFe = fnComplementar;
             Referencia(n);
             Referencia(n);
         },
         {"255-Rejeição: NF-e complementar possui mais de uma NF referenciada"}},
        {"complementary of an invoice of another state",
         false,
         [](TNFe& n, TDateTime) {
             n.Ide.finNFe = fnComplementar;
             // This kind of reference states its state code as the first value. 31 differs from
             // the issuer's 35 and gives 678. The CNPJ is the issuer's own, so the state is the
             // one thing that does not match.
             n.Ide.NFref.New().RefNF = {31, "2402", n.Emit.CNPJCPF, 1, 1, 10};
         },
         {"678-Rejeição: NF referenciada com UF diferente da NF-e complementar"}},
        {"complementary of an invoice of its own",
         false,
         [](TNFe& n, TDateTime) {
             n.Ide.finNFe = fnComplementar;
             // The same reference with 35 in place of 31 must pass, which shows that the row
             // before fails because of the state and not because of this kind of reference.
             n.Ide.NFref.New().RefNF = {35, "2402", n.Emit.CNPJCPF, 1, 1, 10};
         },
         {}},
        {"return without reference",
         false,
         [](TNFe& n, TDateTime) { n.Ide.finNFe = fnDevolucao; },
         {"321-Rejeição: NF-e devolução não possui NF referenciada", L871, L871}},
        {"home delivery",
         false,
         [](TNFe& n, TDateTime) { n.Ide.indPres = pcEntregaDomicilio; },
         {"794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"}},
        {"recipient CPF with a wrong digit",
         false,
         [](TNFe& n, TDateTime) { n.Dest.CNPJCPF = "12345678900"; },
         {"237-Rejeição: CPF do destinatário inválido"}},
        {"interstate without recipient document",
         false,
         [](TNFe& n, TDateTime) { n.Dest.CNPJCPF = ""; },
         {"721-Rejeição: Operação interestadual deve informar CNPJ ou CPF"}},
        {"internal to a foreigner who does not consume",
         false,
         [](TNFe& n, TDateTime) {
             // An internal operation needs a recipient in the issuer's state, so the address is
             // moved from Minas Gerais to São Paulo along with it.
             n.Ide.idDest = doInterna;
             // This is the half that breaks the rule: a foreign document in an internal operation
             // is accepted when the buyer is a final consumer.
             n.Ide.indFinal = cfNao;
             n.Dest.EnderDest.UF = "SP";
             // The code is changed together with the state so that both say São Paulo and no line
             // about the address joins 723.
             n.Dest.EnderDest.cMun = 3550308;
             n.Dest.idEstrangeiro = "A1234567";
         },
         {"723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final"}},
        {"recipient without name",
         false,
         [](TNFe& n, TDateTime) { n.Dest.xNome = " "; },
         {"724-Rejeição: NF-e sem o nome do destinatário"}},
        {"recipient without street",
         false,
         [](TNFe& n, TDateTime) { n.Dest.EnderDest.xLgr = ""; },
         {"726-Rejeição: NF-e sem a informação de endereço do destinatário"}},
        {"export to a taxpayer in Minas Gerais",
         false,
         [](TNFe& n, TDateTime) { n.Ide.idDest = doExterior; },
         {"727-Rejeição: Operação com Exterior e UF diferente de EX",
          "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS"}},
        {"interstate to a recipient abroad",
         false,
         [](TNFe& n, TDateTime) { n.Dest.EnderDest.UF = "EX"; },
         {"509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior",
          "771-Rejeição: Operação Interestadual e UF de destino com EX"}},
        {"internal to another state, not in person",
         false,
         [](TNFe& n, TDateTime) {
             // The recipient stays in Minas Gerais, so an internal operation now contradicts the
             // address.
             n.Ide.idDest = doInterna;
             n.Ide.indPres = pcInternet;
         },
         {"773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial"}},
        {"without payments",
         false,
         [](TNFe& n, TDateTime) { n.pag.Clear(); },
         {"769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento", "869-Rejeição: Valor do troco incorreto"}},
        {"in person away from the shop without reference",
         false,
         [](TNFe& n, TDateTime) { n.Ide.indPres = pcPresencialForaEstabelecimento; },
         {"864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF "
          "referenciada"}},
        {"interstate with a vehicle and a trailer",
         false,
         [](TNFe& n, TDateTime) {
             // The vehicle and the trailer are refused here because the base document is
             // interstate. idDest is left alone for that reason.
             n.Transp.veicTransp.placa = "ABC1D23";
             n.Transp.Reboque.New().placa = "DEF4G56";
         },
         {"868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados"}},
        {"discount above the original amount",
         false,
         [](TNFe& n, TDateTime) { n.Cobr.Fat.vDesc = 400; },
         {"895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura",
          "896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto"}},
        {"net amount other than original less discount",
         false,
         [](TNFe& n, TDateTime) { n.Cobr.Fat.vLiq = 290; },
         {"896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto"}},
        {"instalment without number",
         false,
         [](TNFe& n, TDateTime) { n.Cobr.Dup[0].nDup = ""; },
         {"857-Rejeição: Número da parcela inválido ou não informado"}},
        {"instalments short of the net amount",
         false,
         [](TNFe& n, TDateTime) { n.Cobr.Dup[1].vDup = 100; },
         {"872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura"}},
        {"billing of an adjustment",
         false,
         [](TNFe& n, TDateTime) {
             // The purpose is what makes this row pass. The net amount below is the one that gives
             // 896 on a normal invoice, so the billing rules must not run for an adjustment.
             n.Ide.finNFe = fnAjuste;
             n.Cobr.Fat.vLiq = 290;
         },
         {}},
    });
}

// The base document is now an NFC-e, a sale in person to a final consumer without freight or
// billing. Most rows add one thing that the model does not allow, and even a single filled field
// makes its group count as present.
TEST(RegrasNegocioTabelas, RulesOfTheNFCe) {
    // Some rows expect more than their name suggests. Emission through SCAN or SVC is refused by
    // model, 782 or 783, and also brings 570, because the component is not in that contingency.
    // Without payments the NFC-e gets 769 and 869 like the NF-e, and 865 besides, since nothing
    // paid is less than the total. Home delivery alone lacks both the recipient's address, 787,
    // and the carrier, 786.
    VerificarRegras({
        {"with a leaving date",
         true,
         [](TNFe& n, TDateTime a) { n.Ide.dSaiEnt = a; },
         {"705-Rejeição: NFC-e com data de entrada/saída"}},
        {"incoming",
         true,
         [](TNFe& n, TDateTime) { n.Ide.tpNF = tnEntrada; },
         {"706-Rejeição: NFC-e para operação de entrada"}},
        {"interstate",
         true,
         [](TNFe& n, TDateTime) { n.Ide.idDest = doInterestadual; },
         {"707-NFC-e para operação interestadual ou com o exterior"}},
        {"printed as an NF-e",
         true,
         [](TNFe& n, TDateTime) { n.Ide.tpImp = tiRetrato; },
         {"709-Rejeição: NFC-e com formato de DANFE inválido"}},
        {"off-line contingency in São Paulo",
         true,
         [](TNFe& n, TDateTime a) { Contingencia(n, teOffLine, a - UmMinuto); },
         {"712-Rejeição: NF-e com contingência off-line"}},
        {"through SCAN",
         true,
         [](TNFe& n, TDateTime) { n.Ide.tpEmis = teSCAN; },
         {"570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC",
          "782-Rejeição: NFC-e não é autorizada pelo SCAN"}},
        {"through SVC",
         true,
         [](TNFe& n, TDateTime) { n.Ide.tpEmis = teSVCRS; },
         {"570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC",
          "783-Rejeição: NFC-e não é autorizada pela SVC"}},
        {"complementary",
         true,
         [](TNFe& n, TDateTime) { n.Ide.finNFe = fnComplementar; },
         {"715-Rejeição: Rejeição: NFC-e com finalidade inválida"}},
        {"not to a final consumer",
         true,
         [](TNFe& n, TDateTime) { n.Ide.indFinal = cfNao; },
         {"716-Rejeição: NFC-e em operação não destinada a consumidor final"}},
        {"sold on the internet",
         true,
         [](TNFe& n, TDateTime) { n.Ide.indPres = pcInternet; },
         {"717-Rejeição: NFC-e em operação não presencial"}},
        {"home delivery without address or carrier",
         true,
         [](TNFe& n, TDateTime) { n.Ide.indPres = pcEntregaDomicilio; },
         {"787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário",
          "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador"}},
        {"home delivery with address and carrier",
         true,
         [](TNFe& n, TDateTime) {
             // Home delivery turns the freight rules round. Freight and a carrier give 753 and 754
             // in the rows below, but with this presence they are required and must pass.
             n.Ide.indPres = pcEntregaDomicilio;
             // The street of the delivery address is enough to satisfy 787; the recipient's own
             // address is not touched.
             n.Entrega.xLgr = "Rua Augusta";
             // Freight and carrier go together here. With the CNPJ and the name below they answer
             // 786, and the CNPJ has right check digits so that 542 does not appear.
             n.Transp.modFrete = mfContaEmitente;
             n.Transp.Transporta.CNPJCPF = "11444777000161";
             n.Transp.Transporta.xNome = "Entregas Ação";
         },
         {}},
        {"with a reference",
         true,
         [](TNFe& n, TDateTime) { Referencia(n); },
         {"708-Rejeição: NFC-e não pode referenciar documento fiscal"}},
        {"with the substitute's registration",
         true,
         [](TNFe& n, TDateTime) { n.Emit.IEST = "110042490114"; },
         {"718-Rejeição: NFC-e não deve informar IE de Substituto Tributário"}},
        {"to a taxpayer",
         true,
         [](TNFe& n, TDateTime) { n.Dest.indIEDest = inContribuinte; },
         {"789-Rejeição: NFC-e para destinatário contribuinte de ICMS"}},
        {"with the recipient's registration",
         true,
         [](TNFe& n, TDateTime) { n.Dest.IE = "110042490114"; },
         {"729-Rejeição: NFC-e com informação da IE do destinatário"}},
        {"with a Suframa registration",
         true,
         [](TNFe& n, TDateTime) { n.Dest.ISUF = "101010101"; },
         {"730-Rejeição: NFC-e com Inscrição Suframa"}},
        {"with freight",
         true,
         [](TNFe& n, TDateTime) { n.Transp.modFrete = mfContaEmitente; },
         {"753-Rejeição: NFC-e com Frete"}},
        {"with a carrier",
         true,
         [](TNFe& n, TDateTime) { n.Transp.Transporta.xNome = "Transportadora"; },
         {"754-Rejeição: NFC-e com dados do Transportador"}},
        {"with ICMS withheld on transport",
         true,
         [](TNFe& n, TDateTime) { n.Transp.retTransp.CFOP = "5351"; },
         {"755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte"}},
        {"with a vehicle",
         true,
         [](TNFe& n, TDateTime) { n.Transp.veicTransp.placa = "ABC1D23"; },
         {"756-Rejeição: NFC-e com dados do veículo de Transporte"}},
        {"with a trailer",
         true,
         [](TNFe& n, TDateTime) { n.Transp.Reboque.New(); },
         {"757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte"}},
        {"with a wagon",
         true,
         [](TNFe& n, TDateTime) { n.Transp.vagao = "V-1"; },
         {"758-Rejeição: NFC-e com dados do Vagão de Transporte"}},
        {"with a ferry",
         true,
         [](TNFe& n, TDateTime) { n.Transp.balsa = "B-1"; },
         {"759-Rejeição: NFC-e com dados da Balsa de Transporte"}},
        {"with an invoice",
         true,
         [](TNFe& n, TDateTime) { n.Cobr.Fat.nFat = "1"; },
         {"760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"}},
        {"without payments",
         true,
         [](TNFe& n, TDateTime) { n.pag.Clear(); },
         {"769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento",
          "865-Rejeição: Total dos pagamentos menor que o total da nota", "869-Rejeição: Valor do troco incorreto"}},
        {"with a purchase order",
         true,
         [](TNFe& n, TDateTime) { n.compra.xPed = "P-1"; },
         {"762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)"}},
        {"with sugar cane",
         true,
         [](TNFe& n, TDateTime) { n.cana.safra = "2024"; },
         {"763-Rejeição: NFC-e com dados de aquisição de Cana"}},
    });
}

// These rows change the first item of an NFC-e. The expected lines therefore pass through Item,
// except those about the totals, which belong to the document.
TEST(RegrasNegocioTabelas, ItemRulesOfTheNFCe) {
    // Marking the item as not part of the total has the widest effect. The item itself gives 774,
    // and its values then drop out of the sums while the document's totals stay as they were, so
    // nine total lines follow. In the group rows a single sign of the group is enough: an empty
    // entry in med or arma, a chassis number, or a value of 1 in the import tax, PIS-ST or
    // COFINS-ST.
    VerificarRegras({
        {"interstate CFOP",
         true,
         [](TNFe& n, TDateTime) { Produto(n).CFOP = "6.102"; },
         {Item("725-Rejeição: NFC-e com CFOP inválido")}},
        {"item out of the total",
         true,
         [](TNFe& n, TDateTime) { Produto(n).IndTot = itNaoSomaTotalNFe; },
         {Item("774-Rejeição: NFC-e com indicador de item não participante do total"),
          "531-Rejeição: Total da BC ICMS difere do somatório dos itens",
          "532-Rejeição: Total do ICMS difere do somatório dos itens",
          "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens",
          "535-Rejeição: Total do Frete difere do somatório dos itens",
          "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS",
          "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS",
          "861-Rejeição: Total do FCP difere do somatório dos itens",
          "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.",
          "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens"}},
        {"new vehicle",
         true,
         [](TNFe& n, TDateTime) { Produto(n).veicProd.chassi = "9BWZZZ377VT004251"; },
         {Item("736-Rejeição: NFC-e com grupo de Veículos novos")}},
        {"medicine",
         true,
         [](TNFe& n, TDateTime) { Produto(n).med.New(); },
         {Item("737-Rejeição: NFC-e com grupo de Medicamentos")}},
        {"weapon",
         true,
         [](TNFe& n, TDateTime) { Produto(n).arma.New(); },
         {Item("738-Rejeição: NFC-e com grupo de Armamentos")}},
        {"RECOPI",
         true,
         [](TNFe& n, TDateTime) { Produto(n).nRECOPI = "20240305123456789012"; },
         {Item("348-Rejeição: NFC-e com grupo RECOPI")}},
        {"CST 50",
         true,
         [](TNFe& n, TDateTime) { n.Det[0].Imposto.ICMS.CST = cst50; },
         {Item("766-Rejeição: NFC-e com CST 50-Suspensão")}},
        {"CST 51",
         true,
         [](TNFe& n, TDateTime) { n.Det[0].Imposto.ICMS.CST = cst51; },
         {Item("740-Rejeição: NFC-e com CST 51-Diferimento")}},
        {"ICMS shared between states",
         true,
         [](TNFe& n, TDateTime) { n.Det[0].Imposto.ICMS.CST = cstPart90; },
         {Item("741-Rejeição: NFC-e com Partilha de ICMS entre UF")}},
        {"IPI",
         true,
         [](TNFe& n, TDateTime) { n.Det[0].Imposto.IPI.cEnq = "999"; },
         {Item("742-Rejeição: NFC-e com grupo do IPI")}},
        {"import tax",
         true,
         [](TNFe& n, TDateTime) { n.Det[0].Imposto.II.vIOF = 1; },
         {Item("743-Rejeição: NFC-e com grupo do II")}},
        {"PIS-ST",
         true,
         [](TNFe& n, TDateTime) { n.Det[0].Imposto.PISST.vBc = 1; },
         {Item("746-Rejeição: NFC-e com grupo do PIS-ST")}},
        {"COFINS-ST",
         true,
         [](TNFe& n, TDateTime) { n.Det[0].Imposto.COFINSST.vBC = 1; },
         {Item("749-Rejeição: NFC-e com grupo da COFINS-ST")}},
    });
}

// Turns the item into LPG and leaves the two values under test to the row. With 100 and 0 the
// shares are complete but the starting value is missing, which gives 856. With 60 and 90 the
// starting value is there but the shares add up to 60, which gives 855.
void GLP(TNFe& NFe, Currency pGLP, Currency vPart) {
    TComb& c = Produto(NFe).comb;
    // This product code is what makes the item count as LPG. The row that fills pGNn without it
    // gets 461, because shares are not accepted for another product.
    c.cProdANP = 210203001;
    c.pGLP = pGLP;
    c.vPart = vPart;
    // The unit is set with the code, so the two LPG rows differ in nothing but the share and the
    // starting value.
    Produto(NFe).uTrib = "KG";
}

// These rows change the first item of an NF-e. Several rules come in pairs that answer each other,
// so a row often fills a second field just to keep the other rule quiet.
TEST(RegrasNegocioTabelas, ItemRulesOfTheNFe) {
    // Shows the pairing for the GTINs: the item's code without the taxable unit's gives 885, the
    // reverse gives 886, an empty cEAN gives 889, and both filled with the valid code pass. For
    // the maker, small scale without a CNPJ gives 879, while a CNPJ with a wrong digit gives 489.
    VerificarRegras({
        {"LPG without starting value",
         false,
         [](TNFe& n, TDateTime) { GLP(n, 100, 0); },
         {Item("856-Rejeição: Campo valor de partida não preenchido para produto GLP")}},
        {"LPG mixes short of 100%",
         false,
         [](TNFe& n, TDateTime) { GLP(n, 60, 90); },
         {Item("855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100")}},
        {"LPG share of another fuel",
         false,
         [](TNFe& n, TDateTime) { Produto(n).comb.pGNn = 50; },
         {Item("461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de "
               "GLP")}},
        {"Suframa relief without registration",
         false,
         [](TNFe& n, TDateTime) { n.Det[0].Imposto.ICMS.motDesICMS = mdiSuframa; },
         {Item("625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM")}},
        {"ISSQN without municipal registration",
         false,
         [](TNFe& n, TDateTime) { n.Det[0].Imposto.ISSQN.vAliq = 5; },
         {Item("530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal")}},
        {"ISSQN municipality with a wrong digit",
         false,
         [](TNFe& n, TDateTime) {
             // The row before shows that ISSQN without this registration gives 530. It is filled
             // here so that the municipality's digit is the one thing wrong.
             n.Emit.IM = "12345";
             n.Det[0].Imposto.ISSQN.cMunFG = 3550309;
         },
         {Item("287-Rejeição: Código Município do FG - ISSQN: dígito inválido")}},
        {"GTIN with a wrong digit",
         false,
         [](TNFe& n, TDateTime) {
             // A wrong check digit brings two lines, 611 and 882: a code that is not valid is not
             // accepted for its prefix either.
             Produto(n).cEAN = GTINTesteErrado;
             // A valid code for the taxable unit keeps 885 out of the expected lines.
             Produto(n).cEANTrib = GTINTeste;
         },
         {Item("611-Rejeição: GTIN (cEAN) inválido"), Item("882-Rejeição: GTIN (cEAN) com prefixo inválido")}},
        {"GTIN of a prefix no one has",
         false,
         [](TNFe& n, TDateTime) {
             // The check digit is right, so 611 must not appear: with weights 1 and 3 in turn the
             // first twelve digits add up to 108, and 110 - 108 = 2, the last digit. What is
             // refused is the prefix at the start of the code.
             Produto(n).cEAN = "1401234567892";
             Produto(n).cEANTrib = GTINTeste;
         },
         {Item("882-Rejeição: GTIN (cEAN) com prefixo inválido")}},
        {"GTIN without the taxable unit's",
         false,
         [](TNFe& n, TDateTime) { Produto(n).cEAN = GTINTeste; },
         {Item("885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável")}},
        {"taxable unit's GTIN with a wrong digit",
         false,
         [](TNFe& n, TDateTime) {
             Produto(n).cEAN = GTINTeste;
             // With the item's own code valid, the wrong digit is reported for the taxable unit
             // alone, by the matching pair 612 and 884.
             Produto(n).cEANTrib = GTINTesteErrado;
         },
         {Item("612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido"),
          Item("884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido")}},
        {"taxable unit's GTIN alone",
         false,
         [](TNFe& n, TDateTime) { Produto(n).cEANTrib = GTINTeste; },
         {Item("886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN")}},
        {"GTIN not given",
         false,
         [](TNFe& n, TDateTime) { Produto(n).cEAN = ""; },
         {Item("889-Rejeição: Obrigatória a informação do GTIN para o produto")}},
        {"both GTINs", false, [](TNFe& n, TDateTime) { Produto(n).cEAN = Produto(n).cEANTrib = GTINTeste; }, {}},
        {"small scale without maker",
         false,
         [](TNFe& n, TDateTime) { Produto(n).indEscala = ieNaoRelevante; },
         {Item("879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante")}},
        {"maker's CNPJ with a wrong digit",
         false,
         [](TNFe& n, TDateTime) { Produto(n).CNPJFab = "11222333000182"; },
         {Item("489-Rejeição: CNPJFab informado inválido (DV ou zeros)")}},
        {"batch made after the issue and expiring before it was made",
         false,
         [](TNFe& n, TDateTime a) {
             // The batch is made at a and expires at a - 1, one day earlier. The first date is too
             // late for 877 and the second comes before the first, which gives 870, so one entry
             // covers both rules.
             Produto(n).rastro.New() = {"L-1", 1, a, a - 1, ""};
         },
         {Item("877-Rejeição: Data de fabricação maior que a data de processamento"),
          Item("870-Rejeição: Data de validade incompatível com data de fabricação")}},
        {"medicines sold without batches",
         false,
         [](TNFe& n, TDateTime) {
             Produto(n).med.New().cProdANVISA = "1234567890123";
             Produto(n).med.New().cProdANVISA = "1234567890124";
         },
         {Item("873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade"),
          Item("873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade")}},
        {"medicines sent on consignment",
         false,
         [](TNFe& n, TDateTime) {
             // The operation code is what lifts the rule. The medicine below has no batch either,
             // yet 873 is not expected.
             Produto(n).CFOP = "6922";
             Produto(n).med.New().cProdANVISA = "1234567890123";
         },
         {}},
    });
}

// The rules compare the document's totals with the sums of its items. A row can upset either side:
// most raise a total that the items do not back, while others change an item and leave the total
// alone.
TEST(RegrasNegocioTabelas, TotalRules) {
    // Takes a pointer to the field and returns the change a row needs, so a row names just the
    // total it upsets. It fits fields of TICMSTot alone, which is why the rows on service totals
    // write out their own change.
    const auto total = [](Currency TICMSTot::*Campo) {
        // Campo is captured by value because the returned function runs later, after the parameter
        // of the outer one is gone.
        return [Campo](TNFe& n, TDateTime) { n.Total.ICMSTot.*Campo = 1; };
    };
    // The rows that raise one total to 1 expect the line of that total and no 610, so the invoice
    // total must not be measured against the raised field. Near the end of the simple rows,
    // vFCPST, vFCPSTRet and vIPIDevol are set together on an NFC-e and must give nothing, although
    // on an NF-e they give 862, 859 and 863.
    VerificarRegras({
        {"relieved ICMS out of the total",
         false,
         [](TNFe& n, TDateTime) { n.Det[0].Imposto.ICMS.vICMSDeson = 1.5; },
         {"795-Rejeição: Total do ICMS desonerado difere do somatório dos itens"}},
        {"ST base",
         false,
         total(&TICMSTot::vBCST),
         {"533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens"}},
        {"ST", false, total(&TICMSTot::vST), {"534-Rejeição: Total do ICMS-ST difere do somatório dos itens"}},
        {"insurance", false, total(&TICMSTot::vSeg), {"536-Rejeição: Total do Seguro difere do somatório dos itens"}},
        {"discount", false, total(&TICMSTot::vDesc), {"537-Rejeição: Total do Desconto difere do somatório dos itens"}},
        {"import tax", false, total(&TICMSTot::vII), {"601-Rejeição: Total do II difere do somatório dos itens"}},
        {"IPI", false, total(&TICMSTot::vIPI), {"538-Rejeição: Total do IPI difere do somatório dos itens"}},
        {"other expenses",
         false,
         total(&TICMSTot::vOutro),
         {"604-Rejeição: Total do vOutro difere do somatório dos itens"}},
        {"PIS of services",
         false,
         [](TNFe& n, TDateTime) { n.Total.ISSQNtot.vPIS = 1; },
         {"608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN"}},
        {"COFINS of services",
         false,
         [](TNFe& n, TDateTime) { n.Total.ISSQNtot.vCOFINS = 1; },
         {"609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN"}},
        {"poverty fund of ST",
         false,
         total(&TICMSTot::vFCPST),
         {"862-Rejeição: Total do FCP ST difere do somatório dos itens"}},
        {"poverty fund of ST withheld before",
         false,
         total(&TICMSTot::vFCPSTRet),
         {"859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos "
          "itens"}},
        {"returned IPI",
         false,
         total(&TICMSTot::vIPIDevol),
         {"863-Rejeição: Total do IPI devolvido difere do somatório dos itens"}},
        {"NFC-e ignores the poverty funds of ST and the returned IPI",
         true,
         [](TNFe& n, TDateTime) { n.Total.ICMSTot.vFCPST = n.Total.ICMSTot.vFCPSTRet = n.Total.ICMSTot.vIPIDevol = 1; },
         {}},
        {"PIS-ST that adds to the total",
         false,
         [](TNFe& n, TDateTime) {
             TPISST& st = n.Det[0].Imposto.PISST;
             st.vPIS = 5;
             // The flag makes the 5 of PIS-ST part of the invoice total. The items now add up to 5
             // more than the total in the document, which was not changed, hence 610.
             st.indSomaPISST = ispPISSTCompoe;
         },
         {"610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
        {"PIS-ST that does not",
         false,
         [](TNFe& n, TDateTime) {
             TPISST& st = n.Det[0].Imposto.PISST;
             st.vPIS = 5;
             // The same 5 with the opposite flag stays out of the sum, so the unchanged total is
             // right and no line may appear.
             st.indSomaPISST = ispPISSTNaoCompoe;
         },
         {}},
        {"ST left out of a direct-billing total",
         false,
         [](TNFe& n, TDateTime) {
             // With this operation type the ST of the vehicle is left out of the invoice total.
             // Without it, the 10 below would raise the sum for 610 while the total stays as it
             // was.
             Produto(n).veicProd.tpOP = toFaturamentoDireto;
             // The item and the total get the same 10 in one assignment, so 534 has nothing to
             // report and the row tests the invoice total alone.
             n.Det[0].Imposto.ICMS.vICMSST = n.Total.ICMSTot.vST = 10;
         },
         {}},
        {"fuel consumed in another state",
         false,
         [](TNFe& n, TDateTime) {
             // Recipient and delivery move to the issuer's own state while idDest stays
             // interstate, a combination that would otherwise contradict itself.
             n.Dest.EnderDest.UF = "SP";
             n.Dest.EnderDest.cMun = 3550308;
             n.Entrega.UF = "SP";
             // The fuel is consumed in RJ, a state other than the issuer's, and that must be
             // enough for the interstate operation to be accepted without any line.
             Produto(n).comb.UFcons = "RJ";
         },
         {}},
    });
}

}  // namespace

}  // namespace rozu_nfe_notas_fiscais_regras_tabelas_test
