// What the CT-e and MDF-e documents do alike with their business rules: each rule fails alone and all come in
// rule order under the document's title and number, from the document and from its list; an empty list passes.
// The NF-e's rules, with a fixed clock, have tests of their own (ROZuNFeNotasFiscais_regras_test.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PilhasDocumentos.h"
#include "platform/rtl/DateTime.h"

namespace regras_documentos_test {
using namespace pilhas_teste;

namespace {

constexpr const char* CRLF = "\r\n";

// The blank at the end belongs to the expected message, as the texts are compared whole.
const char* const Regra897 = "897-Rejeição: Código numérico em formato inválido ";
const char* const Regra226 = "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora";
const char* const Regra502 =
    "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes";
// Rule 252 is worded differently for the two documents, so each has its own constant under the
// same number.
const char* const Regra252CTe =
    "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e difere do "
    "ambiente do Web Service)";
const char* const Regra503 = "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)";
const char* const Regra252MDFe = "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service";
const char* const Regra247 = "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service";
const char* const Regra227 =
    "227-Rejeição: Chave de Acesso do Campo Id difere da concatenação dos campos correspondentes";
const char* const Regra666 = "666-Rejeição: Ano da chave de acesso é inferior a 2012";
const char* const Regra458 = "458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido";

// One scenario in two steps around GerarXML. A change made before it goes into the access key, so
// key and fields agree; a change made after it leaves the key with the old values. Choosing the
// wrong step adds or hides a key failure (502 for the CT-e, 227 for the MDF-e).
template <class P>
struct CasoRegra {
    const char* Caso;
    std::function<void(typename P::Modelo&)> AntesDeGerar;  // what the key is built from
    std::function<void(typename P::Modelo&, typename P::Configuracoes&)> DepoisDeGerar;
    // In the order the document must report them; empty means the document passes.
    std::vector<const char*> Falhas;
};

// Generic lambdas, so that one pair of empty steps fits the models and configurations of both
// documents.
const auto Nada = [](auto&) {};
const auto NadaDepois = [](auto&, auto&) {};

// Declared without a body: a document type added to the suite without its own specialization fails
// at link time instead of running no cases.
template <class P>
std::vector<CasoRegra<P>> CasosRegras();

// The CT-e starts under state 35. Rule 502 compares the key without its check digit, which is why
// altering the last digit alone passes. The codes for 897 are set before the key is built, so that
// 502 stays quiet. Series 889 and 890 stand on either side of the limit.
template <>
std::vector<CasoRegra<PilhaCTe>> CasosRegras<PilhaCTe>() {
    return {
        {"all pass", Nada, NadaDepois, {}},
        {"502 a field differs from the key",
         Nada,
         [](cte::TCTe& c, cte::TConfiguracoesCTe&) { c.ide.nCT = 1235; },
         {Regra502}},
        {"502 a wrong check digit alone passes",
         Nada,
         [](cte::TCTe& c, cte::TConfiguracoesCTe&) { c.infCTe.Id.back() = c.infCTe.Id.back() == '0' ? '1' : '0'; },
         {}},
        {"897 cCT equal to nCT", [](cte::TCTe& c) { c.ide.cCT = c.ide.nCT; }, NadaDepois, {Regra897}},
        {"897 cCT 12345678", [](cte::TCTe& c) { c.ide.cCT = 12345678; }, NadaDepois, {Regra897}},
        {"252 environments differ",
         Nada,
         [](cte::TCTe&, cte::TConfiguracoesCTe& cfg) { cfg.WebServices().Ambiente = taHomologacao; },
         {Regra252CTe}},
        {"503 series 889 passes", [](cte::TCTe& c) { c.ide.serie = 889; }, NadaDepois, {}},
        {"503 series 890", [](cte::TCTe& c) { c.ide.serie = 890; }, NadaDepois, {Regra503}},
        {"226 city of 31 under state 35",
         Nada,
         [](cte::TCTe& c, cte::TConfiguracoesCTe&) { c.emit.enderEmit.cMun = 3106200; },
         {Regra226}},
        {"226 city of 31 under state 31 passes",
         Nada,
         [](cte::TCTe& c, cte::TConfiguracoesCTe& cfg) {
             // The first two digits of the city are its state: 31 fails under 35 in the case above
             // and passes once the services move to MG, whose code is 31.
             c.emit.enderEmit.cMun = 3106200;
             cfg.WebServices().SetUF("MG");
         },
         {}},
        {"all five",
         [](cte::TCTe& c) { c.ide.cCT = c.ide.nCT; },
         [](cte::TCTe& c, cte::TConfiguracoesCTe& cfg) {
             // Changed after the key was built, so this one line breaks two rules: 502, as the
             // series no longer matches the key, and 503, as 890 is above 889.
             c.ide.serie = 890;
             cfg.WebServices().Ambiente = taHomologacao;
             c.emit.enderEmit.cMun = 3106200;
         },
         {Regra502, Regra897, Regra252CTe, Regra503, Regra226}},
    };
}

// An own-cargo road transport by a carrier whose tractor belongs to the issuer.
void CargaPropria(mdfe::TMDFe& m) {
    m.Ide.tpTransp = mdfe::ttETC;
    m.Ide.tpEmit = mdfe::teTranspCargaPropria;
    // The tractor's owner equal to the issuer is what completes the violation of 458; with another
    // owner the same transport passes.
    m.rodo.veicTracao.prop.CNPJCPF = m.emit.CNPJCPF;
}

// Used before GerarXML so that the key takes the year. 2011 fails rule 666 and 2012, the first
// year allowed, passes.
void EmissaoEm(mdfe::TMDFe& m, int Ano) { m.Ide.dhEmi = EncodeDateTime(Ano, 3, 9, 14, 5, 0); }

// The MDF-e starts in state 31 with services of MG. City and state letters are changed separately
// because different rules read them: 3550308 begins with 35 and breaks 226, while "SP" breaks 247.
template <>
std::vector<CasoRegra<PilhaMDFe>> CasosRegras<PilhaMDFe>() {
    return {
        {"all pass", Nada, NadaDepois, {}},
        {"897 cMDF equal to nMDF", [](mdfe::TMDFe& m) { m.Ide.cMDF = m.Ide.nMDF; }, NadaDepois, {Regra897}},
        {"897 cMDF 12345678", [](mdfe::TMDFe& m) { m.Ide.cMDF = 12345678; }, NadaDepois, {Regra897}},
        {"252 environments differ",
         Nada,
         [](mdfe::TMDFe&, mdfe::TConfiguracoesMDFe& cfg) { cfg.WebServices().Ambiente = taProducao; },
         {Regra252MDFe}},
        {"226 city of 35 under state 31",
         Nada,
         [](mdfe::TMDFe& m, mdfe::TConfiguracoesMDFe&) { m.emit.enderEmit.cMun = 3550308; },
         {Regra226}},
        {"247 issuer in SP, services of MG",
         Nada,
         [](mdfe::TMDFe& m, mdfe::TConfiguracoesMDFe&) { m.emit.enderEmit.UF = "SP"; },
         {Regra247}},
        {"227 the Id changed in one digit",
         Nada,
         [](mdfe::TMDFe& m, mdfe::TConfiguracoesMDFe&) { m.infMDFe.Id[34] = m.infMDFe.Id[34] == '9' ? '8' : '9'; },
         {Regra227}},
        {"666 a key of 2011", [](mdfe::TMDFe& m) { EmissaoEm(m, 2011); }, NadaDepois, {Regra666}},
        {"666 a key of 2012 passes", [](mdfe::TMDFe& m) { EmissaoEm(m, 2012); }, NadaDepois, {}},
        {"458 own cargo with the issuer's tractor", CargaPropria, NadaDepois, {Regra458}},
        {"458 own cargo with another owner's tractor passes",
         [](mdfe::TMDFe& m) {
             // Has to come first, because it sets the owner to the issuer; called after the next
             // line it would undo the other owner and bring 458 back.
             CargaPropria(m);
             m.rodo.veicTracao.prop.CNPJCPF = "11222333000181";
         },
         NadaDepois,
         {}},
        {"458 skipped under layout 1.00",
         CargaPropria,
         [](mdfe::TMDFe&, mdfe::TConfiguracoesMDFe& cfg) { cfg.Geral().VersaoDF = mdfe::ve100; },
         {}},
        {"all failing",
         [](mdfe::TMDFe& m) {
             // These three changes precede the key and so agree with it, which leaves the altered
             // Id digit below as the cause of 227.
             m.Ide.cMDF = m.Ide.nMDF;
             EmissaoEm(m, 2011);
             CargaPropria(m);
         },
         [](mdfe::TMDFe& m, mdfe::TConfiguracoesMDFe& cfg) {
             cfg.WebServices().Ambiente = taProducao;
             m.emit.enderEmit.cMun = 3550308;
             m.emit.enderEmit.UF = "SP";
             // Picks a digit that differs from the present one, 8 for a 9 and 9 for the rest, so
             // the Id is sure to change.
             m.infMDFe.Id[34] = m.infMDFe.Id[34] == '9' ? '8' : '9';
         },
         {Regra897, Regra252MDFe, Regra226, Regra247, Regra227, Regra666, Regra458}},
    };
}

template <class P>
class RegrasDocumentos : public ::testing::Test {};
using PilhasComRegrasProprias = ::testing::Types<PilhaCTe, PilhaMDFe>;
// Runs the test body once per document type, with NomesDasPilhas supplying the names shown in the
// results.
TYPED_TEST_SUITE(RegrasDocumentos, PilhasComRegrasProprias, NomesDasPilhas);

TYPED_TEST(RegrasDocumentos, EachRuleFailsAloneAndAllComeInRuleOrder) {
    using P = TypeParam;
    for (const CasoRegra<P>& c : CasosRegras<P>()) {
        SCOPED_TRACE(c.Caso);
        // A new fixture for each case, as the cases also change the configuration, and a leftover
        // environment or state would fail the next one.
        typename P::Teste t;
        auto& doc = P::Novo(t, P::NumeroRegras);
        c.AntesDeGerar(P::Dados(doc));
        doc.GerarXML();
        c.DepoisDeGerar(P::Dados(doc), t.Config());

        std::string esperado;
        if (!c.Falhas.empty()) {
            // The heading takes the number as it stands after the case's changes, then one line
            // follows per broken rule. A passing document must have no heading either, so the text
            // stays empty.
            esperado = P::TituloRegras + std::to_string(P::Numero(doc)) + CRLF;
            for (const char* falha : c.Falhas) esperado += std::string(falha) + CRLF;
        }
        // Comes before the error text is read, since validating is what fills it.
        EXPECT_EQ(doc.ValidarRegrasdeNegocios(), c.Falhas.empty());
        EXPECT_EQ(doc.ErroRegrasdeNegocios(), esperado);

        std::string erros;
        EXPECT_EQ(P::Lista(t.Componente).ValidarRegrasdeNegocios(erros), c.Falhas.empty());
        // The list closes a failing document's text with one more CRLF, leaving a blank line after
        // it.
        EXPECT_EQ(erros, c.Falhas.empty() ? "" : esperado + CRLF);
    }
    typename P::Componente vazio;
    // Filled beforehand to show that validating an empty list clears the caller's text as well as
    // returning true.
    std::string erros = "anterior";
    EXPECT_TRUE(P::Lista(vazio).ValidarRegrasdeNegocios(erros));
    EXPECT_EQ(erros, "");
}

}  // namespace

}  // namespace regras_documentos_test
