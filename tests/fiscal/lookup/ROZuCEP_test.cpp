/*
 * Runs zip code searches against a local peer that plays the service's host, so requests, replies,
 * failures and timing are real HTTP exchanges. The fixture CEPTeste points a lookup at the peer
 * through the FonteEnderecos callback and records the keys asked for and the events fired. A test
 * first prepares the lookup, then gives the peer its rules, then searches, and last compares the
 * address list, the event count and what the peer received. The Transport test drives a table of
 * such exchanges, each with its own peer and lookup. Tests without a peer cover the defaults, the
 * credential checks and the parameter encoding.
 */
#include "fiscal/lookup/ROZuCEP.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>

#include "PeerConsulta.h"
#include "TestCertificates.h"
#include "platform/rtl/CodePage.h"

namespace {

using nlohmann::json;

// The reply of the Republica Virtual service. The client reads only the elements; the root element "resposta"
// and the content type, XML in ISO-8859-1 as the service sends it, are this fixture's choice.
constexpr const char* TipoRespostaRepublicaVirtual = "text/xml; charset=iso-8859-1";

// The literals here are UTF-8, so the whole text goes through Utf8ParaAnsi to match the declared
// ISO-8859-1: the "ã" of São Paulo travels as the single byte E3. Resultado is put in unescaped,
// which lets a test send an empty or non-numeric value.
std::string RespostaRepublicaVirtual(const std::string& Resultado, const std::string& Logradouro = "Paulista") {
    return Utf8ParaAnsi("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<resposta>\n<resultado>" + Resultado +
                        "</resultado>\n<resultado_txt>sucesso - cep completo</resultado_txt>\n<uf>SP</uf>\n"
                        "<cidade>São Paulo</cidade>\n<bairro>Bela Vista</bairro>\n"
                        "<tipo_logradouro>Avenida</tipo_logradouro>\n<logradouro>" +
                        Logradouro + "</logradouro>\n</resposta>\n");
}

// Sets an environment variable, or removes it, for the life of the object.
class TVariavelAmbiente {
public:
    // Keeps the pointer Nome, not a copy, so the name must outlive the object; the uses below pass
    // literals. A null Valor removes the variable.
    TVariavelAmbiente(const char* Nome, const char* Valor) : nome_(Nome) {
        // The old value is copied into a string before the change, because the pointer getenv
        // returns may no longer be valid after setenv.
        if (const char* antes = std::getenv(Nome)) antes_ = antes;
        Valor ? setenv(Nome, Valor, 1) : unsetenv(Nome);
    }
    // Tells a variable that was unset from one that was set to an empty text: the first is removed
    // again, the second gets its empty value back.
    ~TVariavelAmbiente() { antes_ ? setenv(nome_, antes_->c_str(), 1) : unsetenv(nome_); }
    // A copy would restore the variable a second time, and perhaps too early, so copying is ruled
    // out.
    TVariavelAmbiente(const TVariavelAmbiente&) = delete;
    TVariavelAmbiente& operator=(const TVariavelAmbiente&) = delete;

private:
    const char* nome_;
    std::optional<std::string> antes_;
};

// A lookup on the Republica Virtual service, whose host the peer is, counting the events it fires.
class CEPTeste : public ::testing::Test {
protected:
    void Preparar(TPeerConsulta& Peer) { Preparar(Peer, cep_); }
    // Takes any lookup, not just cep_, so a test can prepare one of its own. The callbacks capture
    // the fixture and read host_ when called; the lookup must not search after the fixture is
    // gone.
    void Preparar(TPeerConsulta& Peer, TROZuCEP& Cep) {
        // The setting as the owner writes it: the host and port, with "https://" for the peer that speaks it.
        host_ = Peer.Url().substr(Peer.Url().find("://") + 3);
        // A plain peer is given as a bare host and port, which the lookup reads as http. For a TLS
        // peer the prefix cut off above is put back, otherwise the lookup would speak plain HTTP
        // to it.
        if (Peer.Url().rfind("https://", 0) == 0) host_ = "https://" + host_;
        Cep.SetWebService(wsRepublicaVirtual);
        Cep.FonteEnderecos = [this](const std::string& Chave) {
            chaves_.push_back(Chave);
            return host_;
        };
        Cep.OnBuscaEfetuada = [this](const TROZuCEPWSClass& Sender) {
            ++eventos_;
            remetente_ = &Sender;
        };
    }
    // The body goes through a file because ISO-8859-1 bytes such as E3 are not valid UTF-8 and so
    // cannot stand in a JSON string of the rules.
    void ResponderCom(TPeerConsulta& Peer, const std::string& Bytes) {
        Peer.DefinirRegras(json::array({{{"match", {{"path", "/web_cep.php"}}},
                                         {"body_file", Peer.ArquivoResposta("republica.xml", Bytes)},
                                         {"content_type", TipoRespostaRepublicaVirtual}}}));
    }

    TROZuCEP cep_;
    std::string host_;
    std::vector<std::string> chaves_;
    int eventos_ = 0;
    // Compared by address only, to show that the event came from the lookup's own client.
    const TROZuCEPWSClass* remetente_ = nullptr;
};

}  // namespace

TEST(TROZuCEP, StartsWithoutAServiceAndReplacesItsClient) {
    TROZuCEP cep;
    EXPECT_EQ(cep.WebService(), wsNenhum);
    EXPECT_TRUE(cep.PesquisarIBGE);
    // With no service chosen there is still a client, an object of the base class, so WSClass()
    // can be called from the start.
    EXPECT_EQ(cep.WSClass().NomeClasse(), "TROZuCEPWSClass");
    EXPECT_EQ(cep.URL(), "");
    EXPECT_EQ(cep.TimeOut, 90000);
    EXPECT_EQ(cep.ProxyPort, "8080");
    EXPECT_EQ(cep.ProxyHost, "");

    cep.SetWebService(wsViaCep);
    EXPECT_EQ(cep.WSClass().NomeClasse(), "TROZuWSViaCEP");
    cep.SetWebService(wsRepublicaVirtual);
    // The address identifies the client object: choosing the service already in use must keep it,
    // while a different service brings another class.
    const TROZuCEPWSClass* cliente = &cep.WSClass();
    EXPECT_EQ(cliente->NomeClasse(), "TROZuWSRepublicaVirtual");
    cep.SetWebService(wsRepublicaVirtual);
    EXPECT_EQ(&cep.WSClass(), cliente);

    // The address comes from the host setting at the time it is asked for.
    std::string host;
    // Captures host by reference, so each assignment below changes what the next URL() call sees,
    // without setting the service again.
    cep.FonteEnderecos = [&](const std::string& Chave) { return Chave == "CEP_RepublicaVirtual" ? host : ""; };
    EXPECT_EQ(cep.URL(), "");
    host = "cep.exemplo:8080";
    EXPECT_EQ(cep.URL(), "http://cep.exemplo:8080/");
    host = "https://cep.exemplo";
    EXPECT_EQ(cep.URL(), "https://cep.exemplo/");
}

namespace {

// A client that needs a key, a user and a password, as several services do.
class TClienteComCredenciais : public TROZuCEPWSClass {
public:
    using TROZuCEPWSClass::TROZuCEPWSClass;
    // Makes the checks reachable from a test without any request. The key is checked first, so a
    // lookup lacking everything reports the key.
    void BuscarPorCEP(const std::string&) override {
        TestarChave();
        TestarUsuarioSenha();
    }
};

}  // namespace

TEST(TROZuCEPWSClass, CredentialChecks) {
    // Each of the first three rows leaves out one credential. The row with all three empty fixes
    // the order of the checks, and the last row, with an empty message, expects no exception.
    const struct {
        const char *Chave, *Usuario, *Senha, *Mensagem;
    } casos[] = {
        {"", "u", "s", "Chave de acesso não informada."},
        {"k", "", "s", "Usuario não informado."},
        {"k", "u", "", "Senha não informada."},
        {"", "", "", "Chave de acesso não informada."},
        {"k", "u", "s", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Mensagem);
        TROZuCEP cep;
        cep.ChaveAcesso = c.Chave;
        cep.Usuario = c.Usuario;
        cep.Senha = c.Senha;
        // The client is built on the lookup and checks the credentials set there; it holds none of
        // its own in this test.
        TClienteComCredenciais cliente(cep);
        std::string mensagem;
        try {
            cliente.BuscarPorCEP("01310100");
        } catch (const EROZuCEPException& e) {
            mensagem = e.what();
        }
        EXPECT_EQ(mensagem, c.Mensagem);
    }
}

TEST(TROZuCEP, AjustaParam) {
    // Outer spaces are trimmed and inner ones become %20, not a plus sign. The text is encoded
    // from its ANSI form, so "ã" gives %E3 and not the UTF-8 pair %C3%A3.
    EXPECT_EQ(TROZuCEP::AjustaParam("  São Paulo "), "S%E3o%20Paulo");
    EXPECT_EQ(TROZuCEP::AjustaParam("   "), "");
    EXPECT_EQ(TROZuCEP::AjustaParam(""), "");
    // Escaping "&" and "=" keeps a street name inside its own parameter; unescaped, "Rua A&B=1"
    // would add a parameter B to the query.
    EXPECT_EQ(TROZuCEP::AjustaParam("Rua A&B=1"), "Rua%20A%26B%3D1");
}

TEST_F(CEPTeste, FindsTheAddressOfAZipCode) {
    TPeerConsulta peer;
    Preparar(peer);
    ResponderCom(peer, RespostaRepublicaVirtual("1"));

    // The return value is the number of addresses found. The hyphen is dropped on the way:
    // "01310-100" is asked for as 01310100.
    ASSERT_EQ(cep_.BuscarPorCEP("01310-100"), 1);

    const auto pedidos = peer.Requisicoes();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Metodo, "GET");
    EXPECT_EQ(pedidos[0].Caminho, "/web_cep.php?cep=01310100&formato=xml");
    // One entry also shows that a search reads the host setting a single time.
    EXPECT_EQ(chaves_, std::vector<std::string>{"CEP_RepublicaVirtual"});

    ASSERT_EQ(cep_.Enderecos().Count(), 1);
    const TROZuCEPEndereco& e = cep_.Enderecos().Objects(0);
    // The reply has no element for the zip code, so this value comes from the digits searched for.
    EXPECT_EQ(e.CEP, "01310100");
    EXPECT_EQ(e.Tipo_Logradouro, "Avenida");
    EXPECT_EQ(e.Logradouro, "Paulista");
    // Elements missing from the reply, here the complement and the IBGE code, leave their fields
    // empty instead of failing the search.
    EXPECT_EQ(e.Complemento, "");
    EXPECT_EQ(e.Bairro, "Bela Vista");
    EXPECT_EQ(e.Municipio, "São Paulo");
    EXPECT_EQ(e.UF, "SP");
    EXPECT_EQ(e.IBGE_Municipio, "");
    EXPECT_EQ(e.IBGE_UF(), "");
    EXPECT_EQ(eventos_, 1);
    EXPECT_EQ(remetente_, &cep_.WSClass());

    // The next search starts from an empty list, also when it fails.
    EXPECT_THROW(cep_.BuscarPorCEP("abc"), EROZuCEPException);
    EXPECT_EQ(cep_.Enderecos().Count(), 0);
}

// Elements are found whatever their letter case or prefix, and their references decoded.
TEST_F(CEPTeste, ReadsElementsWithPrefixesAndReferences) {
    TPeerConsulta peer;
    Preparar(peer);
    // Reading has to be lenient: the prefix ns is never declared and &eacute; is an HTML name that
    // XML does not define, so a strict parser would refuse this reply. The result " 1 " also needs
    // its spaces ignored to count as 1.
    ResponderCom(peer,
                 "<r:Resposta xmlns:r=\"urn:x\"><r:RESULTADO> 1 </r:RESULTADO>"
                 "<ns:Logradouro>A &amp; B</ns:Logradouro><r:tipo_logradouro>Rua</r:tipo_logradouro>"
                 "<cidade>S&#227;o Jos&eacute;</cidade></r:Resposta>");
    ASSERT_EQ(cep_.BuscarPorCEP("12345678"), 1);
    EXPECT_EQ(cep_.Enderecos()[0].Logradouro, "A & B");
    EXPECT_EQ(cep_.Enderecos()[0].Tipo_Logradouro, "Rua");
    EXPECT_EQ(cep_.Enderecos()[0].Municipio, "São José");
}

// A reply without a positive result gives no address, and the event still fires.
TEST_F(CEPTeste, NoResultGivesNoAddressAndStillFiresTheEvent) {
    TPeerConsulta peer;
    Preparar(peer);
    // The reply carries a full address each time, so only the value of resultado decides: zero,
    // text, nothing and a negative number all count as no result.
    for (const char* resultado : {"0", "x", "", "-1"}) {
        SCOPED_TRACE(resultado);
        // The fixture is shared by the four passes, so the count starts again for each.
        eventos_ = 0;
        ResponderCom(peer, RespostaRepublicaVirtual(resultado));
        EXPECT_EQ(cep_.BuscarPorCEP("01310100"), 0);
        EXPECT_EQ(cep_.Enderecos().Count(), 0);
        EXPECT_EQ(eventos_, 1);
    }
}

// What cannot be searched is refused before anything is sent.
TEST_F(CEPTeste, RefusedBeforeAnyRequest) {
    TPeerConsulta peer;
    Preparar(peer);
    ResponderCom(peer, RespostaRepublicaVirtual("1"));
    // Chamada gets a lookup that would work as it stands, changes what the case is about and
    // searches.
    const struct {
        const char* Caso;
        std::function<void(TROZuCEP&)> Chamada;
        std::string Mensagem;
    } casos[] = {
        {"sem dígitos", [](TROZuCEP& c) { c.BuscarPorCEP("abc"); }, "CEP deve ser informado"},
        {"vazio", [](TROZuCEP& c) { c.BuscarPorCEP(""); }, "CEP deve ser informado"},
        {"wsNenhum por CEP",
         [](TROZuCEP& c) {
             // Going back to wsNenhum puts the base class client in place, whose searches refuse
             // with its class name and the method's name.
             c.SetWebService(wsNenhum);
             c.BuscarPorCEP("01310100");
         },
         "WebService TROZuCEPWSClass não implementa o método: BuscarPorCEP"},
        {"wsNenhum por logradouro",
         [](TROZuCEP& c) {
             c.SetWebService(wsNenhum);
             c.BuscarPorLogradouro("São Paulo", "Avenida", "Paulista", "SP", "");
         },
         "WebService TROZuCEPWSClass não implementa o método: BuscarPorLogradouro"},
        {"logradouro na Republica Virtual",
         [](TROZuCEP& c) { c.BuscarPorLogradouro("São Paulo", "Avenida", "Paulista", "SP", "Bela Vista"); },
         "Busca por Logradouro não disponível no site Republica Virtual."},
        {"host não configurado",
         [](TROZuCEP& c) {
             // An empty host and a missing callback must end in the same message, which names the
             // setting's key.
             c.FonteEnderecos = [](const std::string&) { return ""; };
             c.BuscarPorCEP("01310100");
         },
         "Endereço do serviço CEP_RepublicaVirtual não informado nas configurações"},
        {"sem fonte de endereços",
         [](TROZuCEP& c) {
             c.FonteEnderecos = nullptr;
             c.BuscarPorCEP("01310100");
         },
         "Endereço do serviço CEP_RepublicaVirtual não informado nas configurações"},
        {"host com caminho",
         [](TROZuCEP& c) {
             // Only a server and an optional port are accepted. The message leaves the refused
             // value out, which here holds a password.
             c.FonteEnderecos = [](const std::string&) { return "cep.exemplo/x?senha=1"; };
             c.BuscarPorCEP("01310100");
         },
         "Endereço do serviço CEP_RepublicaVirtual inválido: informe só o servidor e a porta "
         "(servidor[:porta] ou https://servidor[:porta])"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TROZuCEP cep;
        cep.SetWebService(wsRepublicaVirtual);
        // Points each new lookup at the peer, so a request sent by mistake would arrive there and
        // be seen by the check after the loop.
        cep.FonteEnderecos = cep_.FonteEnderecos;
        int eventos = 0;
        cep.OnBuscaEfetuada = [&](const TROZuCEPWSClass&) { ++eventos; };
        try {
            c.Chamada(cep);
            // Reached only when the call throws nothing; without it a search wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << "sem erro";
        } catch (const EROZuCEPException& e) {
            EXPECT_EQ(std::string(e.what()), c.Mensagem);
        }
        EXPECT_EQ(eventos, 0);
        EXPECT_EQ(cep.Enderecos().Count(), 0);
    }
    EXPECT_TRUE(peer.Requisicoes().empty());
}

namespace {

// One exchange with the peer as the service's host: the peer's certificate ("" for plain HTTP), its rules, what
// the test sets on the lookup, and either the address found or the texts the failure must and must not hold.
struct TCasoTransporte {
    const char* Caso;
    std::string Certificado;
    // A function and not a ready value, because the reply file is made through the peer, which
    // exists only once the case runs.
    std::function<json(TPeerConsulta&)> Regras;
    // May be null when the case needs nothing beyond the common preparation.
    std::function<void(TROZuCEP&, TPeerConsulta&)> Preparar;
    std::vector<std::string> FalhaContem;  // empty: the search finds the address
    std::vector<std::string> FalhaNaoContem;
    double MaximoSegundos = 0;  // how long the search may take; 0: not checked
};

// Without a "match" in Extra the rule answers whatever path is asked for. Keys in Extra are added
// to the rule or replace its own.
json ResponderRepublica(TPeerConsulta& Peer, json Extra = json::object()) {
    json regra = {{"body_file", Peer.ArquivoResposta("republica.xml", RespostaRepublicaVirtual("1"))},
                  {"content_type", TipoRespostaRepublicaVirtual}};
    regra.update(Extra);
    return regra;
}

// The query the lookup sends gets a password, as some services' queries do.
void ComSenhaNaConsulta(TROZuCEP& Cep) {
    // The URL already has a query at this point, so the parameter is joined with "&". It stands
    // for a secret that error texts must not show.
    Cep.OnAntesDaRequisicao = [](std::string& Url) { Url += "&senha=s3cr3t"; };
}

}  // namespace

TEST_F(CEPTeste, Transport) {
    using std::chrono::steady_clock;
    const std::string causaConfianca = "o certificado do servidor não é de uma autoridade confiável";
    const TCasoTransporte casos[] = {
        {"redirecionamento",
         "",
         [](TPeerConsulta& p) {
             // Location holds only a path, so the lookup must resolve it against the same host.
             // The first rule cannot catch the second request, since "/web_cep.php" does not occur
             // in "/novo/web_cep2.php".
             return json::array({{{"match", {{"path", "/web_cep.php"}}},
                                  {"status", 302},
                                  {"headers", {{"Location", "/novo/web_cep2.php?cep=01310100"}}}},
                                 ResponderRepublica(p, {{"match", {{"path", "/novo/web_cep2.php"}}}})});
         },
         nullptr,
         {},
         {}},
        {"erro 500",
         "",
         [](TPeerConsulta&) {
             // The error text joins the address and the reply's body, but drops the query: neither
             // "cep=" nor "formato" may appear.
             return json::array({{{"status", 500}, {"body", "Falha interna do serviço"}}});
         },
         nullptr,
         {"Erro HTTP 500 em http://127.0.0.1:", "/web_cep.php:\r\nFalha interna do serviço"},
         {"formato", "cep="}},
        {"tempo esgotado",
         "",
         [](TPeerConsulta& p) {
             // The reply waits 10 s while TimeOut is 1000 ms, so the search must fail long before
             // the 5 s allowed.
             return json::array({ResponderRepublica(p, {{"delay", 10}})});
         },
         [](TROZuCEP& c, TPeerConsulta&) { c.TimeOut = 1000; },
         {"Falha na comunicação com http://127.0.0.1:", "/web_cep.php: tempo de espera esgotado"},
         {},
         5.0},
        {"https com a autoridade de teste",
         "server.pem",
         [](TPeerConsulta& p) { return json::array({ResponderRepublica(p)}); },
         [](TROZuCEP& c, TPeerConsulta&) { c.ArquivosCA = {CertificadoTeste("ca.pem")}; },
         {},
         {}},
        {"https de autoridade desconhecida",
         "server-untrusted.pem",
         [](TPeerConsulta& p) { return json::array({ResponderRepublica(p)}); },
         [](TROZuCEP& c, TPeerConsulta&) { c.ArquivosCA = {CertificadoTeste("ca.pem")}; },
         {"Falha na comunicação com https://127.0.0.1:", causaConfianca},
         {}},
        {"sem proxy, apesar do ambiente",
         "",
         [](TPeerConsulta& p) { return json::array({ResponderRepublica(p)}); },
         nullptr,
         {},
         {}},
        {"senha na consulta, erro HTTP",
         "",
         [](TPeerConsulta&) {
             return json::array({{{"status", 500}, {"body", "erro"}}});
         },
         [](TROZuCEP& c, TPeerConsulta&) { ComSenhaNaConsulta(c); },
         {"Erro HTTP 500"},
         {"senha", "s3cr3t"}},
        {"senha na consulta, conexão recusada",
         "",
         [](TPeerConsulta& p) { return json::array({ResponderRepublica(p)}); },
         [](TROZuCEP& c, TPeerConsulta&) {
             ComSenhaNaConsulta(c);
             // Runs after the common preparation and so replaces the peer's host by a local port
             // where nothing listens. The connection fails, and that message must not show the
             // query either.
             c.FonteEnderecos = [](const std::string&) { return "127.0.0.1:1"; };
         },
         {"Falha na comunicação com http://127.0.0.1:1/web_cep.php: não foi possível conectar ao servidor"},
         {"senha", "s3cr3t"}},
    };
    // A proxy the environment names, where nothing listens: the lookup must not use it.
    TVariavelAmbiente proxy("http_proxy", "http://127.0.0.1:1");
    TVariavelAmbiente proxyHttps("https_proxy", "http://127.0.0.1:1");
    // An exception list in the environment that names the local host would bypass the proxy, and
    // the cases would then pass without proving anything.
    TVariavelAmbiente semExcecao("no_proxy", nullptr);
    TVariavelAmbiente semExcecaoMaiusculas("NO_PROXY", nullptr);
    for (const TCasoTransporte& c : casos) {
        SCOPED_TRACE(c.Caso);
        TPeerConsulta peer({c.Certificado});
        TROZuCEP cep;
        eventos_ = 0;
        // The local lookup is prepared, not cep_, but its events still count in the fixture, which
        // is why eventos_ is reset first.
        Preparar(peer, cep);
        peer.DefinirRegras(c.Regras(peer));
        // Has to follow the common preparation, since a case may override the host or the
        // callbacks set there.
        if (c.Preparar) c.Preparar(cep, peer);

        const auto inicio = steady_clock::now();
        std::string falha;
        try {
            // Only transport errors are caught, so a failure of another kind ends the test instead
            // of passing as an expected one.
            cep.BuscarPorCEP("01310-100");
        } catch (const EROZuHTTPException& e) {
            falha = e.what();
        }
        const double segundos = std::chrono::duration<double>(steady_clock::now() - inicio).count();

        if (c.FalhaContem.empty()) {
            EXPECT_EQ(falha, "");
            // Stops the test here when the list is empty, since the next line reads its first
            // item.
            ASSERT_EQ(cep.Enderecos().Count(), 1);
            EXPECT_EQ(cep.Enderecos()[0].Logradouro, "Paulista");
            EXPECT_EQ(eventos_, 1);
        } else {
            for (const std::string& parte : c.FalhaContem) EXPECT_NE(falha.find(parte), std::string::npos) << falha;
            for (const std::string& parte : c.FalhaNaoContem) EXPECT_EQ(falha.find(parte), std::string::npos) << falha;
            EXPECT_EQ(cep.Enderecos().Count(), 0);
            EXPECT_EQ(eventos_, 0);
        }
        if (c.MaximoSegundos > 0) {
            // The peer got the request and still holds its reply (for 10 s) when the search has already failed.
            EXPECT_LT(segundos, c.MaximoSegundos);
            // A single request also shows that the lookup does not try again after the time-out.
            EXPECT_EQ(peer.Requisicoes().size(), 1u);
        }
    }
}
