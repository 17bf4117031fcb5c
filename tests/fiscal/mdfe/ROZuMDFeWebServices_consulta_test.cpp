// The consult of an MDF-e against the fake authority over real HTTPS: the protocol applied to the loaded manifest,
// a closed or cancelled manifest with its events, and the replies that change less.

#include "fiscal/mdfe/ROZuMDFeWebServices_consulta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "EsquemaFixture.h"
#include "MDFeFixture.h"
#include "RelogioFixo.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "Xmlsec1.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"

namespace rozu_mdfe_web_services_consulta_test {
using namespace mdfe;
using namespace mdfe_teste;

using nlohmann::json;

namespace {

const std::string Chave = ChaveMDFeTeste;

std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasMDFe) + Arquivo; }

// The match is on the exact opening tag, including the order of its attributes and version 3.00;
// an equivalent tag written otherwise does not count.
bool EhProcessado(const std::string& XML) {
    return XML.find("<mdfeProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">") != std::string::npos;
}

// Swaps upper and lower case letter by letter: "aB3=" becomes "Ab3=". Digits and signs have no
// case and stay, so the result differs from a digest in its letters only.
std::string TrocarCaixa(std::string Texto) {
    for (char& c : Texto) c = std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c);
    return Texto;
}

// A component on the authority, a signed manifest of Minas Gerais loaded, the authority told it authorized that
// manifest (with DigVal, the manifest's digest when empty) and the events given; files saved, event files in
// "Evento/<kind>".
struct Consulta {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    Manifesto* manifesto = nullptr;
    std::string original;  // XMLOriginal before the consult

    // The component is connected and the manifest signed before the authority is seeded, because
    // the seed needs the digest of that signature. Campos holds extra fields for the same rule,
    // such as a forced status.
    explicit Consulta(const std::vector<TpcnTpEvento>& Eventos = {}, const std::string& DigVal = "",
                      json Campos = json::object()) {
        teste.Conectar(autoridade);
        manifesto = &teste.ManifestoAssinado();
        original = manifesto->XMLOriginal();
        // The events are signed for the same key as the manifest, so the authority can return them
        // with it.
        std::vector<std::string> eventos;
        for (TpcnTpEvento tipo : Eventos) eventos.push_back(EventoAssinado(Chave, tipo));
        Campos["semear"] = json::array(
            {ManifestoAutorizado(Chave, DigVal.empty() ? manifesto->MDFe.signature.DigestValue : DigVal, eventos)});
        autoridade.DefinirRegras(json::array({RegraDaAcao("mdfeConsultaMDF", Campos)}));
        // Saving is switched on only after signing and seeding, so the files a case finds come
        // from the consult and not from this preparation.
        teste.Config().Geral().Salvar = true;
        teste.Config().Arquivos().AdicionarLiteral = true;
        // Cleared last, so that the status changes recorded from here on are those of the consult.
        teste.Mudancas.clear();
    }

    TMDFeConsulta& Servico() { return teste.Componente.WebServices().Consulta(); }
    std::string PastaEventos(const std::string& Tipo) const { return teste.Pasta + "/docs/Evento/" + Tipo; }
    // The manifest files' folder ("MDFe" below the configured one).
    std::string PastaMDFe() const {
        return std::filesystem::path(manifesto->CalcularNomeArquivoCompleto()).parent_path();
    }
};

}  // namespace

TEST(ROZuMDFeConsulta, AnAuthorizedManifestTakesItsProtocolFromTheServiceOfItsKeysState) {
    Consulta c;
    // The component is set to state 35 while the key starts with 31. The address and the cUF
    // checked below must follow the key, so the two have to differ for the case to prove anything.
    ASSERT_EQ(c.teste.Config().WebServices().UFCodigo(), 35);
    ASSERT_TRUE(c.teste.Componente.Consultar());

    const auto pedidos = PedidosDaAcao(c.autoridade, "MDFeConsulta/mdfeConsultaMDF");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Caminho, "/MDFe_SVRS_H/MDFeConsultaProtocolo");
    EXPECT_NE(
        pedidos[0].CorpoBytes.find("<mdfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeConsulta\">"
                                   "<cUF>31</cUF><versaoDados>3.00</versaoDados></mdfeCabecMsg>"),
        std::string::npos)
        << pedidos[0].CorpoBytes;
    const std::string dados = DadosDoPedido(pedidos[0]);
    // The request is checked against the schema as it went over the wire, then by content.
    EXPECT_EQ(ErrosDeEsquema(dados, Esquema("consSitMDFe_v3.00.xsd")), "");
    EXPECT_EQ(LerConteudoTag(dados, "xServ"), "CONSULTAR");
    EXPECT_EQ(LerConteudoTag(dados, "chMDFe"), Chave);

    TMDFeConsulta& consulta = c.Servico();
    EXPECT_EQ(ErrosDeEsquema(consulta.RetWS, Esquema("retConsSitMDFe_v3.00.xsd")), "");
    EXPECT_EQ(consulta.cStat(), 100);
    EXPECT_EQ(consulta.cUF(), 31);
    EXPECT_EQ(consulta.Msg, "Autorizado o uso do MDF-e");
    ASSERT_EQ(consulta.Protocolo().size(), 15u);
    // There are no events, so no joined document of manifest and events is built.
    EXPECT_EQ(consulta.RetMDFeDFe(), "");

    Manifesto& manifesto = *c.manifesto;
    EXPECT_TRUE(manifesto.Confirmado());
    EXPECT_EQ(manifesto.MDFe.procMDFe.nProt, consulta.Protocolo());
    EXPECT_TRUE(EhProcessado(manifesto.XMLOriginal()));
    EXPECT_EQ(ErrosDeEsquema(manifesto.XMLOriginal(), Esquema("procMDFe_v3.00.xsd")), "");
    // Wrapping the manifest together with its protocol must leave the signed part untouched. The
    // xmlsec1 tool checks the signature independently of the code under test.
    EXPECT_TRUE(Xmlsec1Aceita(manifesto.XMLOriginal(), c.teste.Pasta, InfMDFeXmlsec1));
    EXPECT_EQ(NomesNaPasta(c.teste.Pasta + "/docs"),
              (std::set<std::string>{Chave + "-ped-sit.xml", Chave + "-sit.xml"}));
    EXPECT_EQ(NomesNaPasta(c.PastaMDFe()), std::set<std::string>{Chave + "-mdfe.xml"});
    // The status goes to the consult and back to idle, with nothing in between.
    EXPECT_EQ(c.teste.Mudancas, (std::vector<TStatusROZuMDFe>{stMDFeConsulta, stMDFeIdle}));
    // The whole entry is compared, including the blank before each line end. The state code 31 of
    // the reply appears in it as MG.
    const std::string log = "Versão Layout: 3.00 \r\nIdentificador: " + Chave +
                            " \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-MDFe-1.0 \r\nStatus Código: 100 \r\n"
                            "Status Descrição: Autorizado o uso do MDF-e \r\nUF: MG \r\nChave Acesso: " +
                            Chave + " \r\nRecebimento: 09/03/2024 14:05:00 \r\nProtocolo: " + consulta.Protocolo() +
                            " \r\nDigest Value: " + manifesto.MDFe.signature.DigestValue + " \r\n";
    // The entry is searched for in the whole log, so other entries before or after it do not
    // matter.
    EXPECT_NE(std::find(c.teste.Log.begin(), c.teste.Log.end(), log), c.teste.Log.end()) << log;
}

TEST(ROZuMDFeConsulta, AClosedManifestKeepsItsAuthorizationAndTakesTheClosingsProtocol) {
    Consulta c({teEncerramento});
    TMDFeConsulta& consulta = c.Servico();
    // With an empty key the loaded manifests are consulted, so the list is kept and can take the
    // answer.
    ASSERT_TRUE(c.teste.Componente.Consultar("", true));
    EXPECT_EQ(consulta.cStat(), 132);
    ASSERT_EQ(consulta.procEventoMDFe().Count(), 1);
    const std::string encerramento =
        consulta.procEventoMDFe().Items(0).RetEventoMDFe.retEvento.Items(0).RetInfEvento.nProt;
    // For a closed manifest the service reports the protocol of the closing event, not that of the
    // authorization.
    EXPECT_EQ(consulta.Protocolo(), encerramento);

    Manifesto& manifesto = *c.manifesto;
    // Model and text part ways here: the model takes the protocol and status of the closing, while
    // the protMDFe inside the XML keeps the authorization.
    EXPECT_EQ(manifesto.MDFe.procMDFe.nProt, encerramento);
    EXPECT_EQ(manifesto.MDFe.procMDFe.cStat, 132);
    EXPECT_TRUE(EhProcessado(manifesto.XMLOriginal()));
    // The inner lookup first cuts out protMDFe, so the number read is the one inside it and not
    // some other nProt of the text.
    EXPECT_EQ(LerConteudoTag(LerConteudoTag(manifesto.XMLOriginal(), "protMDFe"), "nProt"), consulta.protMDFe().nProt);
    // If both protocols were equal, the checks above could not tell which one was taken.
    EXPECT_NE(consulta.protMDFe().nProt, encerramento);
    // Because there is an event, a second file appears beside the manifest, which joins the
    // processed manifest and its event in one document.
    EXPECT_EQ(NomesNaPasta(c.PastaMDFe()), (std::set<std::string>{Chave + "-MDFeDFe.xml", Chave + "-mdfe.xml"}));
    const std::string dfe = LerArquivoBytes(c.PastaMDFe() + "/" + Chave + "-MDFeDFe.xml");
    EXPECT_NE(dfe.find("<MDFeDFe><procMDFe versao=\"3.00\">"), std::string::npos) << dfe;
    EXPECT_NE(dfe.find("</procMDFe><procEventoMDFe versao=\"3.00\"><procEventoMDFe"), std::string::npos) << dfe;

    // The name is made of the event code 110112, the 44-digit key and 01, which are the digits of
    // the event's identifier.
    const std::string nome = "110112" + Chave + "01-procEventoMDFe.xml";
    ASSERT_EQ(NomesNaPasta(c.PastaEventos("Encerramento")), std::set<std::string>{nome});
    const std::string evento = LerArquivoBytes(c.PastaEventos("Encerramento") + "/" + nome);
    EXPECT_EQ(ErrosDeEsquema(evento, Esquema("procEventoMDFe_v3.00.xsd")), "");
}

TEST(ROZuMDFeConsulta, ACancelledManifestTakesOnlyItsStatus) {
    Consulta c({teCancelamento});
    TMDFeConsulta& consulta = c.Servico();
    ASSERT_TRUE(c.teste.Componente.Consultar());
    EXPECT_EQ(consulta.cStat(), 101);
    ASSERT_EQ(consulta.procEventoMDFe().Count(), 1);
    // The service does report the protocol of the cancellation, but the manifest does not take it:
    // only cStat changes in the model, and nProt stays empty.
    EXPECT_EQ(consulta.Protocolo(),
              consulta.procEventoMDFe().Items(0).RetEventoMDFe.retEvento.Items(0).RetInfEvento.nProt);
    EXPECT_EQ(c.manifesto->MDFe.procMDFe.cStat, 101);
    EXPECT_EQ(c.manifesto->MDFe.procMDFe.nProt, "");
    // The text gets no mdfeProc wrapper and, as the next check shows, no manifest file is written,
    // although saving is on.
    EXPECT_EQ(c.manifesto->XMLOriginal(), c.original);
    EXPECT_EQ(NomesNaPasta(c.PastaMDFe()), std::set<std::string>{});
}

// The digest the authority returns is held against the manifest's, letter case ignored.
TEST(ROZuMDFeConsulta, RepliesThatLeaveTheManifestAsItWas) {
    // The digest is known only once a manifest is signed, so the table names which kind to use and
    // the loop works out the value.
    enum Digest { DoManifesto, OutraCaixa, Outro };
    const struct {
        const char* caso;
        Digest digest;
        json campos;
        bool resultado;
        std::string mensagem;  // raised
        std::string msg;
        bool atualizado;  // the manifest took the protocol
    } casos[] = {
        {"217 unknown key",
         DoManifesto,
         {{"cStat", 217}},
         false,
         "(sem exceção)",
         "Rejeição: MDF-e não consta na base de dados da SEFAZ",
         false},
        {"a digest in the other letter case", OutraCaixa, json::object(), true, "(sem exceção)",
         "Autorizado o uso do MDF-e", true},
        {"another digest", Outro, json::object(), false, "DigestValue do documento " + Chave + " não confere.", "",
         false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // A separate component signs the same fixture manifest just to learn its digest, because
        // the constructor of Consulta needs the value before its own manifest exists.
        ComponenteServicosTeste referencia;
        const std::string digest = referencia.ManifestoAssinado().MDFe.signature.DigestValue;
        const std::string digVal = k.digest == DoManifesto  ? digest
                                   : k.digest == OutraCaixa ? TrocarCaixa(digest)
                                                            : "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
        Consulta c({}, digVal, k.campos);
        bool resultado = !k.resultado;
        const std::string mensagem = MensagemDe([&] { resultado = c.teste.Componente.Consultar(); });
        EXPECT_EQ(mensagem, k.mensagem);
        if (k.mensagem == "(sem exceção)") {
            EXPECT_EQ(resultado, true);  // an answer, whatever its status
            // Consultar tells whether an answer came, Executar whether its status is a good one:
            // for 217 the first gives true and the second false.
            EXPECT_EQ(c.Servico().Executar(), k.resultado);
            EXPECT_EQ(c.Servico().Msg, k.msg);
        }
        // The protocol and the text go together: either the manifest takes both or neither
        // changes.
        EXPECT_EQ(c.manifesto->MDFe.procMDFe.nProt.empty(), !k.atualizado);
        EXPECT_EQ(c.manifesto->XMLOriginal() == c.original, !k.atualizado);
    }
}

// The event file is named by the event's identifier only when that holds its digits: any other text names it
// by the clock, and it stays in the event folder.
TEST(ROZuMDFeConsulta, AnEventWithAForeignIdentifierIsNamedByTheClock) {
    Consulta c({teEncerramento}, "", {{"idEvento", "ID../../x1101123124031234567800019558001000000123187654321401"}});
    // The clock is held before the consult, since the file name is taken from it while the answer
    // is processed: 9 March 2024, 14:05:00 gives 20240309140500.
    RelogioFixo relogio(EncodeDateTime(2024, 3, 9, 14, 5, 0));
    ASSERT_TRUE(c.teste.Componente.Consultar("", true));
    EXPECT_EQ(NomesNaPasta(c.PastaEventos("Encerramento")), std::set<std::string>{"20240309140500-procEventoMDFe.xml"});
    // The folder above holds the subfolder Encerramento but no file of its own, so the file did
    // not land one level higher.
    EXPECT_EQ(NomesNaPasta(c.teste.Pasta + "/docs/Evento"), std::set<std::string>{});
}

TEST(ROZuMDFeConsulta, AKeyIsCheckedBeforeTheListIsEmptied) {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    teste.NovoManifesto();
    // The last digit of a key is its check digit. Changing it alone, a 0 to 1 and any other digit
    // to 0, gives a key of the right length and form that fails the check.
    std::string errada = Chave;
    errada.back() = errada.back() == '0' ? '1' : '0';
    EXPECT_EQ(MensagemDe<EROZuMDFeException>([&] { teste.Componente.Consultar(errada); }),
              "Chave \"" + errada + "\" inválida.");
    // The refusal comes before anything happens: the manifest is still in the list and no request
    // has reached the authority.
    EXPECT_EQ(teste.Componente.Manifestos().Count(), 1);
    EXPECT_TRUE(autoridade.Requisicoes().empty());

    // With an empty list and an empty key there is nothing left to consult, which raises another
    // exception type than the wrong key does.
    teste.Componente.Manifestos().Clear();
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.Consultar(""); }),
              "ERRO: Nenhum MDF-e ou Chave Informada!");
}

// A consult by key empties the list; an answer of any status is an answer, a handled failure is not.
TEST(ROZuMDFeConsulta, AConsultByKeyGivesTrueOnceAnswered) {
    const struct {
        const char* caso;
        json regras;
        bool tratar;
        bool resultado;
        int cStat;
    } casos[] = {
        {"a key it does not know", json::array(), false, true, 217},
        {"a failure the log hook handled", json::array({{{"status", 500}, {"body", "falha"}}}), true, false, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        ComponenteServicosTeste teste;
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        // A manifest is loaded first, so that the empty list found afterwards shows that the
        // consult cleared it.
        teste.NovoManifesto();
        autoridade.DefinirRegras(k.regras);
        // When the hook handles the error, no exception reaches the caller, and the false result
        // is what tells of the failure.
        teste.TratarErros = k.tratar;
        EXPECT_EQ(teste.Componente.Consultar(Chave), k.resultado);
        // The list is emptied even when the consult fails; the manifest does not come back.
        EXPECT_TRUE(teste.Componente.Manifestos().Empty());
        // Without a usable answer the status stays 0, which sets it apart from the 217 that the
        // authority did send.
        EXPECT_EQ(teste.Componente.WebServices().Consulta().cStat(), k.cStat);
    }
}

}  // namespace rozu_mdfe_web_services_consulta_test
