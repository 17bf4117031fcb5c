// The business rules an NF-e or NFC-e is checked against before it is sent: each case changes a valid document
// and names every line the check must give, word for word.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NFeWFixtureItens.h"
#include "RegrasNegocioFixture.h"

using namespace nfe;
using namespace nfe_teste;

namespace {

constexpr TDateTime UmMinuto = 1.0 / (24 * 60);

struct CasoRegra {
    const char* nome;
    bool nfce;
    std::function<void(TNFe&, TDateTime Agora)> mudar;
    std::vector<std::string> linhas;
    bool manterChave = false;  // the key stays as it was, instead of following the changed fields
    std::function<void(TConfiguracoesNFe&)> configurar = {};
};

void Verificar(const std::vector<CasoRegra>& Casos) {
    for (const CasoRegra& c : Casos) {
        SCOPED_TRACE(c.nome);
        RegrasTeste t;
        if (c.configurar) c.configurar(t.T.Config());
        NotaFiscal& nota = t.NovaNota(c.nfce);
        c.mudar(nota.NFe, t.Agora);
        if (!c.manterChave) Chavear(nota.NFe);
        EXPECT_EQ(nota.ValidarRegrasdeNegocios(), c.linhas.empty());
        EXPECT_EQ(nota.ErroRegrasdeNegocios(), TextoRegras(c.linhas));
    }
}

void Nada(TNFe&, TDateTime) {}

// A recipient abroad: no state registration, municipality code as given.
void Estrangeiro(TNFe& NFe, int cMun) {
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

void Contingencia(TNFe& NFe, TpcnTipoEmissao Tipo, const std::string& Justificativa, TDateTime Entrada) {
    NFe.Ide.tpEmis = Tipo;
    NFe.Ide.xJust = Justificativa;
    NFe.Ide.dhCont = Entrada;
}

TEST(RegrasNegocio, ValidDocumentsPassWithoutText) {
    Verificar({{"NF-e", false, Nada, {}}, {"NFC-e", true, Nada, {}}});
}

TEST(RegrasNegocio, DocumentRules) {
    Verificar({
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
             n.Cobr.Dup.Clear();
             n.Cobr.Dup.New() = {"001", EncodeDate(2024, 3, 10), 150};
             n.Cobr.Dup.New() = {"002", EncodeDate(2024, 3, 5), 100};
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
             char& digito = n.infNFe.ID.back();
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

}  // namespace
