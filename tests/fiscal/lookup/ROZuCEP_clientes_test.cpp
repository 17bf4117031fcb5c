/*
 * Runs the postal code lookup TROZuCEP against local HTTP and HTTPS peers that play the address
 * services, and checks what is sent and what is read back. A test builds a TServicoTeste, which
 * points the lookup at a peer, then sets the reply, runs a search and compares the recorded
 * request, the addresses, the error message and the event count. Most tests are tables with one
 * row per service and situation. The second half uses a fixture for the Correios service, whose
 * search can also ask a localities service for the municipality code and so needs a cache folder
 * of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "PeerConsulta.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "fiscal/lookup/ROZuCEP.h"
#include "platform/rtl/TextUtil.h"

namespace {

using nlohmann::json;

constexpr const char* TipoXML = "text/xml; charset=utf-8";
constexpr const char* TipoTexto = "text/plain; charset=utf-8";
constexpr const char* TipoJSON = "application/json; charset=utf-8";

// Binary mode hands the bytes over unchanged, line endings and accents included. A missing file is
// reported here and the test goes on with an empty reply.
std::string Resposta(const std::string& Arquivo) {
    std::ifstream f(ArquivoDadosTeste("cep/" + Arquivo), std::ios::binary);
    EXPECT_TRUE(f) << Arquivo;
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// An address in one line: CEP|Tipo_Logradouro|Logradouro|Complemento|Bairro|Municipio|UF|IBGE_Municipio.
std::string Linha(const TROZuCEPEndereco& E) {
    // Empty fields keep their separators, so an address with nothing filled in reads as seven
    // bars. Latitude, longitude and altitude are not part of the line and are checked in tests of
    // their own.
    return E.CEP + "|" + E.Tipo_Logradouro + "|" + E.Logradouro + "|" + E.Complemento + "|" + E.Bairro + "|" +
           E.Municipio + "|" + E.UF + "|" + E.IBGE_Municipio;
}

// The order of the list is kept, so comparing the result also checks the order in which the
// addresses were read.
std::vector<std::string> Linhas(const TROZuCEP& Cep) {
    std::vector<std::string> r;
    for (int i = 0; i < Cep.Enderecos().Count(); ++i) r.push_back(Linha(Cep.Enderecos()[i]));
    return r;
}

// A lookup on one service whose host is the peer, with the key K, the user u and the password s; it counts the
// events and remembers the host keys asked for. Several of them may share one peer, one after the other.
class TServicoTeste {
public:
    TServicoTeste(TPeerConsulta& Peer, TROZuCEPWebService Servico)
        : peer(Peer), inicio_(Peer.Requisicoes().size()), host_(Peer.Url().substr(Peer.Url().find("://") + 3)) {
        cep.SetWebService(Servico);
        cep.ChaveAcesso = "K";
        cep.Usuario = "u";
        cep.Senha = "s";
        // The test authority, given to the lookup so that it can accept the certificate of an
        // https peer.
        cep.ArquivosCA = {CertificadoTeste("ca.pem")};
        // The callbacks hold a pointer to this object, so it must stay where it was built; a copy
        // would go on writing to the keys and the count of the first one.
        cep.FonteEnderecos = [this](const std::string& Chave) {
            chaves.push_back(Chave);
            return host_;
        };
        // The event must come from the very client object that is in use, hence the comparison of
        // addresses rather than of class names.
        cep.OnBuscaEfetuada = [this](const TROZuCEPWSClass& Sender) {
            ++eventos;
            EXPECT_EQ(&Sender, &cep.WSClass());
        };
    }
    // The rule names no path, so the reply does not depend on what the client asks for; the tests
    // check the path afterwards from the recorded request. Call this before the search.
    void Responder(const std::string& Corpo, const char* Tipo, int Status = 200) {
        peer.DefinirRegras(json::array(
            {{{"status", Status}, {"body_file", peer.ArquivoResposta("resposta", Corpo)}, {"content_type", Tipo}}}));
    }
    // The requests the peer got from this lookup.
    std::vector<TPeerConsulta::Requisicao> Pedidos() const {
        // Works on a copy of the peer's list. If three requests were there when this object was
        // built, inicio_ is 3 and the result starts at the fourth.
        auto todos = peer.Requisicoes();
        return {todos.begin() + static_cast<std::ptrdiff_t>(inicio_), todos.end()};
    }
    // The message of the lookup's failure; "" when the call succeeds.
    std::string Falha(const std::function<void(TROZuCEP&)>& Chamada) {
        // Only the lookup's own exception becomes a text. Another type passes through and fails
        // the test, so an unexpected kind of error cannot be mistaken for a message.
        try {
            Chamada(cep);
        } catch (const EROZuCEPException& e) {
            return e.what();
        }
        return "";
    }

    // Held by reference: the peer is shared between cases and has to outlive this object.
    TPeerConsulta& peer;
    TROZuCEP cep;
    int eventos = 0;
    std::vector<std::string> chaves;

private:
    size_t inicio_;
    std::string host_;
};

// The services that take a key, a user or a password: reached over https only.
constexpr TROZuCEPWebService ServicosComCredenciais[] = {wsBuscarCep, wsCepLivre, wsBases4you, wsRNSolucoes, wsKingHost,
                                                         wsByJG,      wsDevMedia, wsCepAberto, wsWSCep};

// Used by the tables to choose the peer: true takes the one with a certificate, false the plain
// one. A service missing from the list above would be pointed at the plain peer.
bool ComCredenciais(TROZuCEPWebService Servico) {
    return std::find(std::begin(ServicosComCredenciais), std::end(ServicosComCredenciais), Servico) !=
           std::end(ServicosComCredenciais);
}

using TBusca = std::function<void(TROZuCEP&)>;

// The default carries a hyphen on purpose. Clients that send digits only must turn 01310-100 into
// 01310100, while CepLivre sends it as given. The closure keeps just the pointer, so pass a
// literal or a text that lives until the search.
TBusca PorCEP(const char* CEP = "01310-100") {
    return [CEP](TROZuCEP& c) { c.BuscarPorCEP(CEP); };
}
// Here too only pointers are captured, so the texts must still exist when the search runs.
TBusca PorLogradouro(const char* Municipio, const char* Tipo, const char* Logradouro, const char* UF,
                     const char* Bairro) {
    return [=](TROZuCEP& c) { c.BuscarPorLogradouro(Municipio, Tipo, Logradouro, UF, Bairro); };
}

// A complete, successful reply. The refusal tests load it as well, so that a request which should
// never have been made would end in success instead of hiding behind another error.
const std::string RepublicaVirtual =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><resposta><resultado>1</resultado><uf>SP</uf>"
    "<cidade>São Paulo</cidade><bairro>Bela Vista</bairro><tipo_logradouro>Avenida</tipo_logradouro>"
    "<logradouro>Paulista</logradouro></resposta>";

// Runs each service with ParseText off and then on. One starting value could not tell a client
// that leaves the option alone from one that sets it to that same value.
TEST(ClientesCEP, CadaServicoTemSeuCliente) {
    const struct {
        TROZuCEPWebService Servico;
        const char* Classe;
        const char* Chave;
        const char* URL;  // with the host "cep.exemplo"
        int ParseText;    // what the client leaves: 0 off, 1 on, -1 as it was
    } casos[] = {
        {wsBuscarCep, "TROZuWSBuscarCEP", "CEP_BuscarCep", "https://cep.exemplo/", -1},
        {wsCepLivre, "TROZuWSCEPLivre", "CEP_CepLivre", "https://cep.exemplo/consultar/", -1},
        {wsRepublicaVirtual, "TROZuWSRepublicaVirtual", "CEP_RepublicaVirtual", "http://cep.exemplo/", -1},
        {wsBases4you, "TROZuWSBases4you", "CEP_Bases4you", "https://cep.exemplo/wscep.php", 1},
        {wsRNSolucoes, "TROZuWSRNSolucoes", "CEP_RNSolucoes", "https://cep.exemplo/wsRN.php?type=xml", 0},
        {wsKingHost, "TROZuWSKingHost", "CEP_KingHost", "https://cep.exemplo/", -1},
        {wsByJG, "TROZuWSByJG", "CEP_ByJG", "https://cep.exemplo/site/webservice.php/ws/cep", -1},
        {wsCorreios, "TROZuWSCorreiosSIGEP", "CEP_CorreiosSIGEP",
         "https://cep.exemplo/SigepMasterJPA/AtendeClienteService/AtendeCliente?wsdl", 0},
        {wsDevMedia, "TROZuWSDevMedia", "CEP_DevMedia", "https://cep.exemplo/api/cep/service/", -1},
        {wsViaCep, "TROZuWSViaCEP", "CEP_ViaCep", "http://cep.exemplo/ws/", 1},
        {wsCorreiosSIGEP, "TROZuWSCorreiosSIGEP", "CEP_CorreiosSIGEP",
         "https://cep.exemplo/SigepMasterJPA/AtendeClienteService/AtendeCliente?wsdl", 0},
        {wsCepAberto, "TROZuWSCEPAberto", "CEP_CepAberto", "https://cep.exemplo/api/v3/", 0},
        {wsWSCep, "TROZuWSWSCEP", "CEP_WSCep", "https://cep.exemplo/cep?key=%s&val=%s", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Classe);
        for (bool antes : {false, true}) {
            TROZuCEP cep;
            std::vector<std::string> chaves;
            cep.FonteEnderecos = [&](const std::string& Chave) {
                chaves.push_back(Chave);
                return "cep.exemplo";
            };
            cep.ParseText = antes;
            cep.SetWebService(c.Servico);
            EXPECT_EQ(cep.WSClass().NomeClasse(), c.Classe);
            // A negative entry expects the starting value back; otherwise 1 means on and 0 means
            // off. ViaCep, for example, must end up on even when it started off.
            EXPECT_EQ(cep.ParseText, c.ParseText < 0 ? antes : c.ParseText == 1);
            // WSCep's address still holds its two %s at this point. They are filled in by the
            // search, which turns them into key=K&val=01310100.
            EXPECT_EQ(cep.URL(), c.URL);
            // Choosing the service and reading its address must together ask for the host exactly
            // once, and under this key.
            EXPECT_EQ(chaves, std::vector<std::string>{c.Chave});
        }
    }
}

// Both values of the postal service create a client of their own: the new one sets ParseText again.
TEST(ClientesCEP, CorreiosECorreiosSIGEPCriamCadaUmSeuCliente) {
    // The two values share one class, so the class name cannot show whether a new client was made.
    // Turning ParseText on in between does: only a newly created client switches it off again.
    TROZuCEP cep;
    cep.SetWebService(wsCorreios);
    EXPECT_EQ(cep.WSClass().NomeClasse(), "TROZuWSCorreiosSIGEP");
    cep.ParseText = true;
    cep.SetWebService(wsCorreiosSIGEP);
    EXPECT_EQ(cep.WSClass().NomeClasse(), "TROZuWSCorreiosSIGEP");
    EXPECT_FALSE(cep.ParseText);
}

// One search and what it must lead to. Enderecos holds lines in the format of Linha. An answer
// without addresses still counts as a finished search, so Eventos stays at 1 unless a case says
// otherwise.
struct TCasoBusca {
    const char* Caso;
    TROZuCEPWebService Servico;
    TBusca Busca;
    std::string Corpo;  // the reply
    const char* Tipo;
    const char* Metodo;
    std::string Caminho;  // path and query the peer got
    std::vector<std::string> Enderecos;
    int Eventos = 1;
};

// Every client's request and the addresses it reads from its service's reply.
TEST(ClientesCEP, PedidoERespostaDeCadaServico) {
    // In the expected paths São is written S%E3o, one byte for the accented letter as in Latin-1;
    // UTF-8 would give S%C3%A3o. The addresses read back are compared as ordinary text with
    // accents. A postal code with a hyphen in the result, as for ViaCEP, is taken from the reply,
    // whereas 01310100 in the KingHost case comes from the search, since the reply has none.
    const TCasoBusca casos[] = {
        {"BuscarCep por CEP: só os registros com resultado 1",
         wsBuscarCep,
         PorCEP(),
         Resposta("buscarcep.txt"),
         TipoTexto,
         "GET",
         "/?cep=01310100&formato=string&chave=K",
         {"01310100|Avenida|Paulista|lado par|Bela Vista|São Paulo|SP|3550308"}},
        {"BuscarCep por logradouro, com tipo e bairro",
         wsBuscarCep,
         PorLogradouro("São Paulo", "Avenida", "Paulista", "SP", "Bela Vista"),
         Resposta("buscarcep.txt"),
         TipoTexto,
         "GET",
         "/?logradouro=Paulista&cidade=S%E3o%20Paulo&uf=SP&tipo_logradouro=Avenida&bairro=Bela%20Vista"
         "&formato=string&chave=K",
         {"01310100|Avenida|Paulista|lado par|Bela Vista|São Paulo|SP|3550308"}},
        {"BuscarCep por logradouro, sem tipo nem bairro",
         wsBuscarCep,
         PorLogradouro("São Paulo", " ", "Paulista", "SP", ""),
         "resultado=0",
         TipoTexto,
         "GET",
         "/?logradouro=Paulista&cidade=S%E3o%20Paulo&uf=SP&formato=string&chave=K",
         {}},
        {"CepLivre por CEP: o registro de 7 dígitos fica de fora",
         wsCepLivre,
         PorCEP(),
         Resposta("ceplivre.csv"),
         TipoTexto,
         "GET",
         "/consultar/cep/K/01310-100/csv",
         {"01310-100|Avenida|Paulista||Bela Vista|São Paulo|SP|3550308"}},
        {"CepLivre por logradouro",
         wsCepLivre,
         PorLogradouro("São Paulo", "", "Avenida Paulista", "", ""),
         Resposta("ceplivre.csv"),
         TipoTexto,
         "GET",
         "/consultar/logradouro/K/Avenida%20Paulista/csv",
         {"01310-100|Avenida|Paulista||Bela Vista|São Paulo|SP|3550308"}},
        {"RNSolucoes por CEP: três dado, três endereços",
         wsRNSolucoes,
         PorCEP(),
         Resposta("rnsolucoes.xml"),
         TipoXML,
         "POST",
         "/wsRN.php?type=xml&userkey=K&method=RetornaInfoCEP&orig=ROZU&cep=01310100",
         {"01001000||Praça da Sé|lado ímpar|Sé|São Paulo|SP|", "01001001||Praça da Sé|lado par|Sé|São Paulo|SP|",
          "20010000||Rua Primeiro de Março||Centro|Rio de Janeiro|RJ|"}},
        {"RNSolucoes por logradouro: os valores codificados",
         wsRNSolucoes,
         PorLogradouro("São Paulo", "", "Rua A", "SP", ""),
         "<dados></dados>",
         TipoXML,
         "POST",
         "/wsRN.php?type=xml&userkey=K&method=RetornaInfoEndereco&orig=ROZU&uf=SP&cidade=S%E3o%20Paulo"
         "&endereco=Rua%20A",
         {}},
        {"KingHost",
         wsKingHost,
         PorCEP(),
         RepublicaVirtual,
         TipoXML,
         "GET",
         "/web_cep.php?auth=K&formato=xml&cep=01310100",
         {"01310100|Avenida|Paulista||Bela Vista|São Paulo|SP|"}},
        {"ByJG por CEP",
         wsByJG,
         PorCEP(),
         "OK|'Rua Augusta - lado ímpar', Consolação, São Paulo, SP, 3550308",
         TipoTexto,
         "GET",
         "/site/webservice.php/ws/cep?httpmethod=obterlogradouroauth&cep=01310100&usuario=u&senha=s",
         {"01310100|Rua|Augusta|lado ímpar|Consolação|São Paulo|SP|3550308"}},
        {"ByJG por CEP não encontrado",
         wsByJG,
         PorCEP(),
         "OK|CEP 01310100 não encontrado",
         TipoTexto,
         "GET",
         "/site/webservice.php/ws/cep?httpmethod=obterlogradouroauth&cep=01310100&usuario=u&senha=s",
         {}},
        {"ByJG por logradouro: o CEP 00000000 encerra a lista",
         wsByJG,
         PorLogradouro("São Paulo", "Avenida", "Paulista", "SP", ""),
         "OK|2|01310100, Avenida Paulista - lado par, Bela Vista, São Paulo, SP, 3550308|00000000, , , , , ",
         TipoTexto,
         "GET",
         "/site/webservice.php/ws/cep?httpmethod=obterCEPAuth&logradouro=Avenida%20Paulista"
         "&localidade=S%E3o%20Paulo&UF=SP&usuario=u&senha=s",
         {"01310100|Avenida|Paulista|lado par|Bela Vista|São Paulo|SP|3550308"}},
        {"ByJG por logradouro não encontrado",
         wsByJG,
         PorLogradouro("São Paulo", "Avenida", "Paulista", "SP", ""),
         "OK|0|Logradouro não encontrado",
         TipoTexto,
         "GET",
         "/site/webservice.php/ws/cep?httpmethod=obterCEPAuth&logradouro=Avenida%20Paulista"
         "&localidade=S%E3o%20Paulo&UF=SP&usuario=u&senha=s",
         {}},
        {"DevMedia",
         wsDevMedia,
         PorCEP(),
         Resposta("devmedia.xml"),
         TipoXML,
         "GET",
         "/api/cep/service/?cep=01310100&chave=K&formato=xml",
         {"01310100|Avenida|Paulista|até 610|Bela Vista|São Paulo|SP|3550308"}},
        {"ViaCEP por CEP",
         wsViaCep,
         PorCEP(),
         Resposta("viacep-cep.xml"),
         TipoXML,
         "GET",
         "/ws/01310100/xml",
         {"01310-100||Avenida Paulista|até 610 - lado par|Bela Vista|São Paulo|SP|3550308"}},
        {"ViaCEP por CEP não encontrado",
         wsViaCep,
         PorCEP(),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmlcep>\n  <erro>true</erro>\n</xmlcep>\n",
         TipoXML,
         "GET",
         "/ws/01310100/xml",
         {}},
        {"ViaCEP por logradouro: sem acentos, em minúsculas, codificado",
         wsViaCep,
         PorLogradouro("São João del Rei", "", "Rua Á", "MG", ""),
         Resposta("viacep-logradouro.xml"),
         TipoXML,
         "GET",
         "/ws/mg/sao%20joao%20del%20rei/rua%20a/xml",
         {"36300-000||Rua A||Centro|São João del Rei|MG|3162500",
          "36307-000||Rua A|fundos|Matosinhos|São João del Rei|MG|3162500"}},
        {"CepAberto por CEP: membros nulos ficam vazios",
         wsCepAberto,
         PorCEP(),
         Resposta("cepaberto.json"),
         TipoJSON,
         "GET",
         "/api/v3/cep?cep=01310100",
         {"01310100||Avenida Paulista|||São Paulo|SP|3550308"}},
        {"CepAberto por logradouro",
         wsCepAberto,
         PorLogradouro("São Paulo", "", "Avenida Paulista", "SP", "Bela Vista"),
         "{}",
         TipoJSON,
         "GET",
         "/api/v3/address?estado=SP&cidade=S%E3o%20Paulo&bairro=Bela%20Vista&logradouro=Avenida%20Paulista",
         {"|||||||"}},
        {"WSCep",
         wsWSCep,
         PorCEP(),
         Resposta("wscep.xml"),
         TipoXML,
         "GET",
         "/cep?key=K&val=01310100",
         {"01310100||Avenida Paulista||Bela Vista|São Paulo|SP|3550308"}},
        {"Bases4you: a resposta não é lida",
         wsBases4you,
         PorCEP(),
         RepublicaVirtual,
         TipoXML,
         "POST",
         "/wscep.php",
         {},
         0},
    };
    // Both peers serve the whole table, which is why a case counts only the requests made since
    // its own TServicoTeste was built.
    TPeerConsulta peer, peerTls{{"server.pem"}};
    for (const TCasoBusca& c : casos) {
        SCOPED_TRACE(c.Caso);
        TServicoTeste s(ComCredenciais(c.Servico) ? peerTls : peer, c.Servico);
        s.Responder(c.Corpo, c.Tipo);
        // Nothing found is not a failure: those cases also expect an empty message here, along
        // with an empty list.
        EXPECT_EQ(s.Falha(c.Busca), "");
        const auto pedidos = s.Pedidos();
        // Must stop the test if it fails, since the first element is read next. It also rules out
        // repeated or extra requests.
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].Metodo, c.Metodo);
        EXPECT_EQ(pedidos[0].Caminho, c.Caminho);
        EXPECT_EQ(Linhas(s.cep), c.Enderecos);
        EXPECT_EQ(s.eventos, c.Eventos);
    }
}

// The street comes as one text and is taken apart: the first word, Rua, is the type, what follows
// the dash is the complement, and Augusta remains as the name. This reply has no quotes around
// that text, while the table above also covers one that has.
TEST(ClientesCEP, ByJGSeparaTipoLogradouroEComplemento) {
    TPeerConsulta peer{{"server.pem"}};
    TServicoTeste s(peer, wsByJG);
    s.Responder("OK|Rua Augusta - lado ímpar, Consolação, São Paulo, SP, 3550308", TipoTexto);
    // The search returns the number of addresses found, so this also guards the access to element
    // 0.
    ASSERT_EQ(s.cep.BuscarPorCEP("01310100"), 1);
    const TROZuCEPEndereco& e = s.cep.Enderecos()[0];
    EXPECT_EQ(e.Tipo_Logradouro, "Rua");
    EXPECT_EQ(e.Logradouro, "Augusta");
    EXPECT_EQ(e.Complemento, "lado ímpar");
}

// A key, a user or a password never goes over plain http: an address configured with http is refused before
// anything is sent.
TEST(ClientesCEP, ServicosComCredenciaisRecusamEnderecoHttp) {
    // A plain peer is enough, because nothing may reach it. If a client did send its request, the
    // peer would record it.
    TPeerConsulta peer;
    for (TROZuCEPWebService servico : ServicosComCredenciais) {
        TServicoTeste s(peer, servico);
        SCOPED_TRACE(s.cep.WSClass().NomeClasse());
        s.cep.FonteEnderecos = [&](const std::string& Chave) {
            s.chaves.push_back(Chave);
            return peer.Url();
        };
        const std::string falha = s.Falha(PorCEP());
        // Without a key there would be nothing to build the expected message from, so the test
        // stops here.
        ASSERT_EQ(s.chaves.size(), 1u);
        EXPECT_EQ(falha, "Endereço do serviço " + s.chaves[0] + " inválido: este serviço só é acessado por https");
        EXPECT_TRUE(s.Pedidos().empty());
    }
}

TEST(ClientesCEP, CepAbertoMandaAChaveNoCabecalho) {
    TPeerConsulta peer{{"server.pem"}};
    TServicoTeste s(peer, wsCepAberto);
    // The spaces show that this client passes the key on untouched: they must still be inside the
    // quotes of the header.
    s.cep.ChaveAcesso = " K ";
    s.Responder(Resposta("cepaberto.json"), TipoJSON);
    ASSERT_EQ(s.cep.BuscarPorCEP("01310100"), 1);
    // The key travels in this header and not in the address, which is why the paths in the table
    // above have none for this service. at(0) throws if no request was recorded.
    EXPECT_EQ(s.Pedidos().at(0).Cabecalho("Authorization"), "Token token=\" K \"");
    const TROZuCEPEndereco& e = s.cep.Enderecos()[0];
    // The reply has null for these two members, and they must come out as empty text, not as the
    // word null.
    EXPECT_EQ(e.Bairro, "");
    EXPECT_EQ(e.Complemento, "");
    EXPECT_EQ(e.Latitude, "-23.5612");
    EXPECT_EQ(e.Longitude, "-46.6558");
    EXPECT_EQ(e.Altitude, "760.0");
    // 35 is also how this reply's municipality code, 3550308, begins.
    EXPECT_EQ(e.IBGE_UF(), "35");
}

// The figures are kept as text, just as the service wrote them: 760 here, but 760.0 in the
// CepAberto test.
TEST(ClientesCEP, WSCepTrazAltitudeLatitudeELongitude) {
    TPeerConsulta peer{{"server.pem"}};
    TServicoTeste s(peer, wsWSCep);
    s.Responder(Resposta("wscep.xml"), TipoXML);
    ASSERT_EQ(s.cep.BuscarPorCEP("01310100"), 1);
    const TROZuCEPEndereco& e = s.cep.Enderecos()[0];
    EXPECT_EQ(e.Altitude, "760");
    EXPECT_EQ(e.Latitude, "-23.5612");
    EXPECT_EQ(e.Longitude, "-46.6558");
}

TEST(ClientesCEP, Bases4youMandaOEnvelopeComASoapAction) {
    TPeerConsulta peer{{"server.pem"}};
    TServicoTeste s(peer, wsBases4you);
    // The same padded key as in the CepAberto test, with the opposite result: the envelope below
    // holds K without the spaces, and the postal code without its hyphen.
    s.cep.ChaveAcesso = " K ";
    s.Responder(RepublicaVirtual, TipoXML);
    // The result is 0 although the reply contains a complete address, because this client does not
    // read it. For the same reason no event is expected at the end.
    EXPECT_EQ(s.cep.BuscarPorCEP("01310-100"), 0);
    const auto pedido = s.Pedidos().at(0);
    EXPECT_EQ(pedido.Cabecalho("SoapAction"), "\"urn:cepwsdl#ConsultaCEP\"");
    EXPECT_EQ(
        pedido.Corpo,
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:tns=\"urn:cepwsdl\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\""
        " xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
        "<SOAP-ENV:Body><mns:ConsultaCEP xmlns:mns=\"urn:cepwsdl\""
        " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
        "<userkey xsi:type=\"xsd:string\">K</userkey><cep xsi:type=\"xsd:string\">01310100</cep>"
        "</mns:ConsultaCEP></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    EXPECT_EQ(s.eventos, 0);
}

// One search that must be refused. Preparar runs after TServicoTeste has filled in the key, user
// and password, so it can take away exactly the one the case is about.
struct TCasoRecusa {
    const char* Caso;
    TROZuCEPWebService Servico;
    std::function<void(TROZuCEP&)> Preparar;
    TBusca Busca;
    std::string Mensagem;
};

// The break between the two sentences is a lone carriage return, and the comparison is exact. The
// HTTP failure messages further down use carriage return and line feed instead.
const std::string MensagemCepAberto =
    "O WebService CepAberto necessita de uma Chave de Acesso.\r"
    "Acesse o site, crie uma conta e pegue sua Chave de Acesso em APIKey!";
const std::string MensagemWSCep =
    "O WebService WSCep necessita de uma Chave de Acesso.\r"
    "Acesse o site, crie uma conta e pegue sua Chave de Acesso! Use a chave \"free\" para ter acesso ate 30 "
    "consultas por dia";

// A key of one space counts as missing for the clients tested with it. The other services are
// tested with an empty key, through vazia below.
void SemChave(TROZuCEP& c) { c.ChaveAcesso = " "; }
// An empty host is how the source says that nothing is configured for a key.
void SemHost(TROZuCEP& c) {
    c.FonteEnderecos = [](const std::string&) { return ""; };
}

// What a client cannot search is refused before anything is sent, and fires no event.
TEST(ClientesCEP, RecusasAntesDeQualquerPedido) {
    const auto nada = [](TROZuCEP&) {};
    const auto semUsuario = [](TROZuCEP& c) { c.Usuario = ""; };
    const auto semSenha = [](TROZuCEP& c) { c.Senha = ""; };
    const auto vazia = [](TROZuCEP& c) { c.ChaveAcesso = ""; };
    // The order of the checks matters, as only the first problem is reported. The ViaCEP cases
    // fill in one field more each time: with nothing the municipality is asked for, then the
    // street, then the UF. Services without a street search refuse it even when all the data is
    // there.
    const TCasoRecusa casos[] = {
        {"BuscarCep sem chave", wsBuscarCep, vazia, PorCEP(), "Chave de acesso não informada."},
        {"BuscarCep logradouro sem UF", wsBuscarCep, nada, PorLogradouro("São Paulo", "", "Paulista", " ", ""),
         "UF, Cidade e Logradouro devem ser informados"},
        {"CepLivre sem chave", wsCepLivre, vazia, PorCEP(), "Chave de acesso não informada."},
        {"CepLivre logradouro vazio", wsCepLivre, nada, PorLogradouro("São Paulo", "", "", "SP", ""),
         "Cidade e Logradouro devem ser informados"},
        {"KingHost logradouro", wsKingHost, nada, PorLogradouro("São Paulo", "", "Paulista", "SP", ""),
         "Busca por Logradouro não disponível no site kingHost."},
        {"ByJG sem usuário", wsByJG, semUsuario, PorCEP(), "Usuario não informado."},
        {"ByJG sem senha", wsByJG, semSenha, PorCEP(), "Senha não informada."},
        {"ByJG logradouro sem cidade", wsByJG, nada, PorLogradouro("", "Rua", "A", "SP", ""),
         "UF, Cidade e Logradouro devem ser informados"},
        {"DevMedia sem chave", wsDevMedia, vazia, PorCEP(), "Chave de acesso não informada."},
        {"DevMedia logradouro", wsDevMedia, nada, PorLogradouro("São Paulo", "", "Paulista", "SP", ""),
         "Busca por Logradouro não disponível no site DevMedia."},
        {"ViaCEP sem nada: o município primeiro", wsViaCep, nada, PorLogradouro("", "", "", "", ""),
         "Munícipio deve ser informado."},
        {"ViaCEP sem logradouro", wsViaCep, nada, PorLogradouro("São Paulo", "", "", "", ""),
         "Logradouro deve ser informado."},
        {"ViaCEP sem UF", wsViaCep, nada, PorLogradouro("São Paulo", "", "Rua A", "", ""), "UF deve ser informado."},
        {"CepAberto sem chave", wsCepAberto, SemChave, PorCEP(), MensagemCepAberto},
        {"CepAberto logradouro sem chave", wsCepAberto, SemChave, PorLogradouro("São Paulo", "", "", "SP", ""),
         MensagemCepAberto},
        {"CepAberto logradouro sem UF", wsCepAberto, nada, PorLogradouro("São Paulo", "", "", "", ""),
         "UF deve ser informado."},
        {"CepAberto logradouro sem município", wsCepAberto, nada, PorLogradouro("", "", "", "SP", ""),
         "Munícipio deve ser informado."},
        {"WSCep sem chave", wsWSCep, SemChave, PorCEP(), MensagemWSCep},
        {"WSCep logradouro", wsWSCep, nada, PorLogradouro("São Paulo", "", "Rua A", "SP", ""),
         "WebService TROZuWSWSCEP não implementa o método: BuscarPorLogradouro"},
        {"Bases4you logradouro", wsBases4you, nada, PorLogradouro("São Paulo", "", "Rua A", "SP", ""),
         "WebService TROZuWSBases4you não implementa o método: BuscarPorLogradouro"},
        {"CorreiosSIGEP logradouro", wsCorreiosSIGEP, nada, PorLogradouro("São Paulo", "", "Rua A", "SP", ""),
         "WebService TROZuWSCorreiosSIGEP não implementa o método: BuscarPorLogradouro"},
    };
    TPeerConsulta peer, peerTls{{"server.pem"}};
    for (const TCasoRecusa& c : casos) {
        SCOPED_TRACE(c.Caso);
        TServicoTeste s(ComCredenciais(c.Servico) ? peerTls : peer, c.Servico);
        s.Responder(RepublicaVirtual, TipoXML);
        // Has to come after the constructor, which would otherwise put the credentials back.
        c.Preparar(s.cep);
        EXPECT_EQ(s.Falha(c.Busca), c.Mensagem);
        // The message alone would not prove that the refusal came first, so the peer must also
        // have seen nothing.
        EXPECT_TRUE(s.Pedidos().empty());
        EXPECT_EQ(s.eventos, 0);
    }
}

// Without its host a client names the key it needs and sends nothing.
TEST(ClientesCEP, SemHostNomeiaAChave) {
    // wsCorreios expects the key CEP_CorreiosSIGEP, because both values of that service lead to
    // the same client.
    const std::pair<TROZuCEPWebService, const char*> casos[] = {
        {wsBuscarCep, "CEP_BuscarCep"},    {wsCepLivre, "CEP_CepLivre"}, {wsBases4you, "CEP_Bases4you"},
        {wsRNSolucoes, "CEP_RNSolucoes"},  {wsKingHost, "CEP_KingHost"}, {wsByJG, "CEP_ByJG"},
        {wsCorreios, "CEP_CorreiosSIGEP"}, {wsDevMedia, "CEP_DevMedia"}, {wsViaCep, "CEP_ViaCep"},
        {wsCepAberto, "CEP_CepAberto"},    {wsWSCep, "CEP_WSCep"},
    };
    TPeerConsulta peer, peerTls{{"server.pem"}};
    for (const auto& [servico, chave] : casos) {
        SCOPED_TRACE(chave);
        TServicoTeste s(ComCredenciais(servico) ? peerTls : peer, servico);
        s.Responder(RepublicaVirtual, TipoXML);
        // Takes the place of the source the constructor installed. The host is not fixed when the
        // service is chosen, so the search that follows meets the empty one.
        SemHost(s.cep);
        EXPECT_EQ(s.Falha(PorCEP()), std::string("Endereço do serviço ") + chave + " não informado nas configurações");
        EXPECT_TRUE(s.Pedidos().empty());
        EXPECT_EQ(s.eventos, 0);
    }
}

// One reply that must make the search fail, with the HTTP status it comes with. Some failures
// arrive with status 200 and are recognised by their content alone.
struct TCasoFalha {
    const char* Caso;
    TROZuCEPWebService Servico;
    std::string Corpo;
    const char* Tipo;
    int Status;
    std::string Mensagem;  // the message, or its start when Prefixo
    // Set where the message goes on with the peer's port and further text, which cannot be written
    // down in advance.
    bool Prefixo = false;
};

// A failing search raises its client's message and fires no event.
TEST(ClientesCEP, FalhasDoServico) {
    // Three kinds of failure: an HTTP error is wrapped in a sentence that names the service, a
    // text sent by the service becomes the message itself, and a reply the client cannot use gives
    // a fixed message.
    const TCasoFalha casos[] = {
        {"RNSolucoes erro 500", wsRNSolucoes, "Falha interna", TipoTexto, 500,
         "Ocorreu o seguinte erro ao consumir o webService RNSolucoes:\r\n  - Erro HTTP 500 em https://127.0.0.1:",
         true},
        {"Bases4you erro 500", wsBases4you, "Falha interna", TipoTexto, 500,
         "Ocorreu o seguinte erro ao consumir o webService base4you:\r\n  - Erro HTTP 500 em https://127.0.0.1:", true},
        {"DevMedia resultado_txt", wsDevMedia, "<resposta><resultado_txt>erro x</resultado_txt></resposta>", TipoXML,
         200, "erro x"},
        {"DevMedia sem resultado_txt", wsDevMedia, "<resposta/>", TipoXML, 200,
         "O WebService DevMedia não informou o resultado da consulta."},
        {"CepAberto sem JSON", wsCepAberto, "<html>erro</html>", "text/html", 200,
         "O WebService CepAberto respondeu em um formato não reconhecido."},
    };
    TPeerConsulta peer, peerTls{{"server.pem"}};
    for (const TCasoFalha& c : casos) {
        SCOPED_TRACE(c.Caso);
        TServicoTeste s(ComCredenciais(c.Servico) ? peerTls : peer, c.Servico);
        s.Responder(c.Corpo, c.Tipo, c.Status);
        const std::string falha = s.Falha(PorCEP());
        if (c.Prefixo)
            EXPECT_EQ(falha.substr(0, c.Mensagem.size()), c.Mensagem);
        else
            EXPECT_EQ(falha, c.Mensagem);
        // Unlike the refusals, these failures happen after the request, so exactly one must have
        // been sent. The list has to stay empty and no event may fire.
        EXPECT_EQ(s.Pedidos().size(), 1u);
        EXPECT_EQ(s.cep.Enderecos().Count(), 0);
        EXPECT_EQ(s.eventos, 0);
    }
}

}  // namespace

namespace {

// The postal service over https, with the peer also playing the localities service for the IBGE code; the
// private localities lookup keeps its cache beside the program, here a folder of the test.
class CorreiosSIGEPTeste : public ::testing::Test {
protected:
    // The folder carries the name of the running test and is emptied first, so a cache left by
    // another test or an aborted run cannot answer in place of the peer.
    void SetUp() override {
        pasta_ = PastaTemporariaTeste() + "sigep-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(pasta_);
        std::filesystem::create_directories(pasta_);
        // The old value is copied into a string before the variable is changed, because the
        // pointer from getenv may no longer be valid after setenv.
        antes_ = std::getenv("TALVI_PROGRAM_DIR") ? std::getenv("TALVI_PROGRAM_DIR") : "";
        setenv("TALVI_PROGRAM_DIR", pasta_.c_str(), 1);
    }
    void TearDown() override {
        // An empty antes_ stands for a variable that was not set, so it is removed again rather
        // than left pointing at a folder that is deleted on the next line.
        antes_.empty() ? unsetenv("TALVI_PROGRAM_DIR") : setenv("TALVI_PROGRAM_DIR", antes_.c_str(), 1);
        std::filesystem::remove_all(pasta_);
    }
    // Prepares the peer for both roles. Paths with /SigepMasterJPA/ get the given body and status;
    // the localities paths get fixed data, always successfully. So the status affects only the
    // postal reply.
    void Responder(TServicoTeste& S, const std::string& Corpo, int Status = 200) {
        const json mg = {{"id", 31},
                         {"sigla", "MG"},
                         {"nome", "Minas Gerais"},
                         {"regiao", {{"id", 3}, {"sigla", "SE"}, {"nome", "Sudeste"}}}};
        // The two localities replies fit together: the state MG has id 31, and that id is in the
        // path that returns its municipalities. The one municipality listed carries the code
        // 3162500, which the tests expect in the address.
        const json municipios = json::array(
            {{{"id", 3162500},
              {"nome", "São João del Rei"},
              {"microrregiao",
               {{"id", 31065}, {"nome", "Micro"}, {"mesorregiao", {{"id", 3106}, {"nome", "Meso"}, {"UF", mg}}}}}}});
        S.peer.DefinirRegras(json::array(
            {{{"match", {{"path", "/SigepMasterJPA/"}}},
              {"status", Status},
              {"body_file", S.peer.ArquivoResposta("sigep.xml", Corpo)},
              {"content_type", TipoXML}},
             {{"match", {{"path", "/estados/31/municipios"}}}, {"body", municipios.dump()}, {"content_type", TipoJSON}},
             {{"match", {{"path", "/localidades/estados/"}}},
              {"body", json::array({mg}).dump()},
              {"content_type", TipoJSON}}}));
    }

    // The framework builds a new fixture for each test, so the recorded requests start from
    // nothing there; within a test, the cases of a loop share this peer.
    TPeerConsulta peer_{{"server.pem"}};
    std::string pasta_, antes_;
};

TEST_F(CorreiosSIGEPTeste, EnvelopeEEndereco) {
    TServicoTeste s(peer_, wsCorreiosSIGEP);
    Responder(s, Resposta("sigep.xml"));
    ASSERT_EQ(s.cep.BuscarPorCEP("36300-000"), 1);
    const auto pedidos = s.Pedidos();
    // At least one instead of exactly one, because the search for the IBGE code adds requests of
    // its own. The postal request has to be the first.
    ASSERT_GE(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Metodo, "POST");
    EXPECT_EQ(pedidos[0].Caminho, "/SigepMasterJPA/AtendeClienteService/AtendeCliente?wsdl");
    EXPECT_EQ(pedidos[0].Corpo,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"
              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\""
              " xmlns:cli=\"http://cliente.bean.master.sigep.bsb.correios.com.br/\"><soapenv:Header/><soapenv:Body>"
              "<cli:consultaCEP><cep>36300000</cep></cli:consultaCEP></soapenv:Body></soapenv:Envelope>");
    // The service's reply supplies the address, and the code at the end comes from the localities
    // data set up in Responder.
    EXPECT_EQ(Linhas(s.cep),
              std::vector<std::string>{"36300000||Rua A|lado par até 100|Centro|São João del Rei|MG|3162500"});
    // The inner search for the municipality code must not count as a finished lookup of its own.
    EXPECT_EQ(s.eventos, 1);
    // The private lookup asked the owner's source for its own host.
    EXPECT_NE(std::find(s.chaves.begin(), s.chaves.end(), "IBGE"), s.chaves.end());
}

// The code is filled in only if the search for it is on and the city is spelled exactly as in the
// localities list. Sao Joao del Rei without accents finds nothing. Even then the address is
// returned, with an empty code, and the event fires.
TEST_F(CorreiosSIGEPTeste, CodigoIBGESoComPesquisaENomeExato) {
    const struct {
        const char* Caso;
        bool Pesquisar;
        const char* Cidade;
        const char* IBGE;
    } casos[] = {
        {"com pesquisa", true, "São João del Rei", "3162500"},
        {"sem pesquisa", false, "São João del Rei", ""},
        {"nome não encontrado", true, "Sao Joao del Rei", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TServicoTeste s(peer_, wsCorreiosSIGEP);
        s.cep.PesquisarIBGE = c.Pesquisar;
        // Only the city in the postal reply changes; the localities list keeps its accented name.
        // In the first two cases the replacement puts the same text back.
        Responder(s, StringReplace(Resposta("sigep.xml"), "São João del Rei", c.Cidade));
        ASSERT_EQ(s.cep.BuscarPorCEP("36300000"), 1);
        EXPECT_EQ(s.cep.Enderecos()[0].IBGE_Municipio, c.IBGE);
        EXPECT_EQ(s.eventos, 1);
    }
}

// The two parts are trimmed and joined with one space, and that space appears only when both have
// content: an empty first part gives "até 100" with nothing in front.
TEST_F(CorreiosSIGEPTeste, Complemento) {
    const struct {
        const char *Complemento, *Complemento2, *Esperado;
    } casos[] = {
        {" lado par ", " até 100 ", "lado par até 100"},
        {"", "até 100", "até 100"},
        {"lado par", "", "lado par"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Esperado);
        TServicoTeste s(peer_, wsCorreiosSIGEP);
        // The complement comes from the postal reply alone, so the localities search is switched
        // off.
        s.cep.PesquisarIBGE = false;
        // Opening tag, text and the following < are replaced together, which keeps the change to
        // this one element. It relies on sigep.xml holding exactly "lado par" here and "até 100"
        // in the next element; if the file changes, these texts must change too.
        std::string resposta = StringReplace(Resposta("sigep.xml"), "<complemento>lado par<",
                                             std::string("<complemento>") + c.Complemento + "<");
        resposta =
            StringReplace(resposta, "<complemento2>até 100<", std::string("<complemento2>") + c.Complemento2 + "<");
        Responder(s, resposta);
        ASSERT_EQ(s.cep.BuscarPorCEP("36300000"), 1);
        EXPECT_EQ(s.cep.Enderecos()[0].Complemento, c.Esperado);
    }
}

// The service reports an unknown postal code with status 500 and a body that says so, and that
// text must win over the general HTTP error. The case with 2000 characters in front shows that it
// is found however far into the body it stands. Without such a text, the HTTP error is wrapped in
// the general message.
TEST_F(CorreiosSIGEPTeste, Falhas) {
    const struct {
        const char* Caso;
        std::string Corpo;
        int Status;
        std::string Mensagem;
        bool Prefixo;
    } casos[] = {
        {"CEP não encontrado", Resposta("sigep-falha.xml"), 500, "CEP NAO ENCONTRADO", false},
        {"CEP não encontrado depois de um texto longo", std::string(2000, 'x') + Resposta("sigep-falha.xml"), 500,
         "CEP NAO ENCONTRADO", false},
        {"outra falha", "Falha interna", 500,
         "Ocorreu o seguinte erro ao consumir o WebService dos correios:\r\n  - Erro HTTP 500 em https://127.0.0.1:",
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TServicoTeste s(peer_, wsCorreiosSIGEP);
        Responder(s, c.Corpo, c.Status);
        const std::string falha = s.Falha(PorCEP());
        // For a prefix case only as many characters are compared as the expected text has, since
        // the peer's port follows.
        EXPECT_EQ(c.Prefixo ? falha.substr(0, c.Mensagem.size()) : falha, c.Mensagem);
        EXPECT_EQ(s.eventos, 0);
        EXPECT_EQ(s.cep.Enderecos().Count(), 0);
    }
}

}  // namespace
