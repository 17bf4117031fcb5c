#include "fiscal/dfe/RespostaGuardada.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* Chave = "31260312345678000195570010000000081000000087";
constexpr const char* OutraChave = "31260312345678000195570010000000091000000092";
constexpr const char* Protocolo = "135260000000123";
constexpr const char* ProtocoloDoMdfe = "950260000000777";  // what the closing's request names

// A kept file in three parts, so that a case can change the authority's answer alone: the document or request
// before it (whose free text holds "{LIVRE}"), the answer, and what closes the file.
struct TGuardado {
    std::string Antes, Resposta, Depois;
    std::string Texto() const { return StringReplace(Antes, "{LIVRE}", "Texto livre") + Resposta + Depois; }
};

struct TTipo {
    const char* Nome;
    TRespostaEsperada Esperada;
    TGuardado Arquivo;
};

// The processed CT-e of the key, authorized in homologation; it names the NF-e it carries (an infNFe of no Id).
TTipo CTeProcessado() {
    return {"processed CT-e",
            {Chave, taHomologacao, "", 1},
            {std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc "
                         "xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe><infCte Id=\"CTe") +
                 Chave +
                 "\" "
                 "versao=\"4.00\"><ide><tpAmb>2</tpAmb><nCT>8</nCT></ide><compl><xObs>{LIVRE}</xObs></"
                 "compl><infCTeNorm><infDoc>"
                 "<infNFe><chave>31260312345678000195550010000001231000001230</chave></infNFe></infDoc>"
                 "</infCTeNorm></infCte></CTe>",
             std::string("<protCTe versao=\"4.00\"><infProt Id=\"CTe") + Protocolo + "\"><tpAmb>2</tpAmb><chCTe>" +
                 Chave + "</chCTe><nProt>" + Protocolo +
                 "</nProt><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>",
             "</cteProc>"}};
}

// A processed event of a stack in homologation: the request (its detail Detalhe) and the authority's registration.
TTipo Evento(const char* Nome, const std::string& Pilha, const std::string& Namespace, const std::string& TipoEvento,
             const std::string& Detalhe) {
    const std::string ch = "<tpAmb>2</tpAmb><ch" + Pilha + ">" + Chave + "</ch" + Pilha + "><tpEvento>" + TipoEvento +
                           "</tpEvento><nSeqEvento>1</nSeqEvento>";
    return {Nome,
            {Chave, taHomologacao, TipoEvento, 1},
            {"<procEvento" + Pilha + " xmlns=\"http://www.portalfiscal.inf.br/" + Namespace +
                 "\" versao=\"4.00\"><evento" + Pilha + " versao=\"4.00\"><infEvento Id=\"ID" + TipoEvento + Chave +
                 "01\">" + ch + "<detEvento>" + Detalhe + "</detEvento></infEvento></evento" + Pilha + ">",
             "<retEvento" + Pilha + " versao=\"4.00\"><infEvento><cStat>135</cStat><xMotivo>Evento registrado" +
                 "</xMotivo>" + ch + "<nProt>" + Protocolo + "</nProt></infEvento></retEvento" + Pilha + ">",
             "</procEvento" + Pilha + ">"}};
}

TTipo CancelamentoCTe() {
    return Evento("CT-e cancellation", "CTe", "cte", "110111",
                  "<evCancCTe><descEvento>Cancelamento</descEvento><nProt>135260000000001</nProt>"
                  "<xJust>{LIVRE}</xJust></evCancCTe>");
}

TTipo EncerramentoMDFe() {
    return Evento("MDF-e closing", "MDFe", "mdfe", "110112",
                  std::string("<evEncMDFe><descEvento>Encerramento</descEvento><nProt>") + ProtocoloDoMdfe +
                      "</nProt><dtEnc>2026-03-05</dtEnc><cUF>31</cUF><cMun>3106200</cMun>"
                      "<xObs>{LIVRE}</xObs></evEncMDFe>");
}

// Every element of the layouts written with the prefix p, bound to Namespace (the layout's own when empty).
std::string ComPrefixo(const std::string& Texto, const std::string& Namespace) {
    std::string texto = std::regex_replace(Texto, std::regex("<(/?)([A-Za-z])"), "<$1p:$2");
    texto = std::regex_replace(texto, std::regex("xmlns=\"([^\"]*)\""),
                               "xmlns:p=\"" + (Namespace.empty() ? std::string("$1") : Namespace) + "\"");
    return texto;
}

std::string Trocar(std::string Texto, const std::string& De, const std::string& Para) {
    return StringReplace(Texto, De, Para);
}

const std::string NProt = std::string("<nProt>") + Protocolo + "</nProt>";

// Each case turns the sound kept file into another; the answer counts (with the protocol the authority gave) only
// when it is the authority's answer to the document or event expected, as XML reads it.
enum class TAlcance { Todos, Documento, Evento };
const struct {
    const char* Caso;
    bool Conta;
    std::function<void(TGuardado&)> Mudar;
    TAlcance Alcance = TAlcance::Todos;
} Casos[] = {
    {"the sound answer", true, [](TGuardado&) {}},
    {"another key", false,
     [](TGuardado& g) {
         g.Antes = Trocar(g.Antes, Chave, OutraChave);
         g.Resposta = Trocar(g.Resposta, Chave, OutraChave);
     }},
    {"the answer of another key", false, [](TGuardado& g) { g.Resposta = Trocar(g.Resposta, Chave, OutraChave); }},
    {"the document of another key", false, [](TGuardado& g) { g.Antes = Trocar(g.Antes, Chave, OutraChave); },
     TAlcance::Documento},
    {"another sequence", false,
     [](TGuardado& g) { g.Resposta = Trocar(g.Resposta, "<nSeqEvento>1<", "<nSeqEvento>2<"); }, TAlcance::Evento},
    {"another event type", false,
     [](TGuardado& g) {
         g.Resposta = std::regex_replace(g.Resposta, std::regex("<tpEvento>[0-9]+<"), "<tpEvento>110180<");
     },
     TAlcance::Evento},
    {"a rejection", false,
     [](TGuardado& g) { g.Resposta = std::regex_replace(g.Resposta, std::regex("<cStat>[0-9]+<"), "<cStat>631<"); }},
    {"truncated", false, [](TGuardado& g) { g.Depois = g.Depois.substr(0, g.Depois.size() / 2); }},
    {"garbage", false,
     [](TGuardado& g) {
         g = {"\x01\xFF lixo <<<", "", ""};
     }},
    {"its protocol in a comment", false,
     [](TGuardado& g) { g.Resposta = Trocar(g.Resposta, NProt, "<!--" + NProt + "-->"); }},
    {"a character reference in the protocol and the key", true,
     [](TGuardado& g) {
         g.Resposta = Trocar(Trocar(g.Resposta, NProt, "<nProt>&#49;" + std::string(Protocolo + 1) + "</nProt>"),
                             std::string(">") + Chave + "<", std::string(">&#x33;") + (Chave + 1) + "<");
     }},
    {"the answer inside a CDATA free text", false,
     [](TGuardado& g) {
         g.Antes = Trocar(g.Antes, "{LIVRE}", "<![CDATA[" + g.Resposta + "]]>");
         g.Resposta.clear();
     }},
    {"blanks in the protocol's tags", true,
     [](TGuardado& g) { g.Resposta = Trocar(g.Resposta, NProt, std::string("<nProt >") + Protocolo + "</nProt\n>"); }},
    {"prefixed elements", true,
     [](TGuardado& g) {
         g = {ComPrefixo(g.Texto(), ""), "", ""};
     }},
    {"prefixed elements of another namespace", false,
     [](TGuardado& g) {
         g = {ComPrefixo(g.Texto(), "urn:outro"), "", ""};
     }},
};

TEST(RespostaGuardada, SoARespostaDaAutoridadeAoEsperadoConta) {
    const std::string pasta = PastaTemporariaTeste() + "/";
    for (const TTipo& tipo : {CTeProcessado(), CancelamentoCTe(), EncerramentoMDFe()}) {
        SCOPED_TRACE(tipo.Nome);
        for (const auto& c : Casos) {
            const bool documento = tipo.Esperada.TipoEvento.empty();
            if (c.Alcance == (documento ? TAlcance::Evento : TAlcance::Documento)) continue;
            SCOPED_TRACE(c.Caso);
            TGuardado guardado = tipo.Arquivo;
            c.Mudar(guardado);
            const std::string arquivo = pasta + "guardado.xml";
            GravarArquivoTexto(arquivo, guardado.Texto());
            const auto lida = RespostaGuardada(arquivo, tipo.Esperada);
            ASSERT_EQ(lida.has_value(), c.Conta) << guardado.Texto();
            if (!lida) continue;
            EXPECT_EQ(lida->nProt, Protocolo);
            EXPECT_EQ(lida->cStat, tipo.Esperada.TipoEvento.empty() ? 100 : 135);
            EXPECT_EQ(lida->Arquivo, arquivo);
        }
    }
}

// Authorizations (100, 150) and registrations (134, 135, 136) count; a denial of the document does not, and a
// registration not linked to the document (136) not where only linked ones are asked for. No file, or no key
// asked for, counts as nothing.
TEST(RespostaGuardada, SituacoesQueContam) {
    const std::string arquivo = PastaTemporariaTeste() + "/guardado.xml";
    const struct {
        TTipo Tipo;
        int cStat;
        bool SoVinculado, Conta;
    } casos[] = {
        {CTeProcessado(), 100, false, true},   {CTeProcessado(), 150, false, true},
        {CTeProcessado(), 110, false, false},  {CTeProcessado(), 301, false, false},
        {CancelamentoCTe(), 134, true, true},  {CancelamentoCTe(), 136, false, true},
        {CancelamentoCTe(), 136, true, false}, {EncerramentoMDFe(), 101, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Tipo.Nome) + " " + std::to_string(c.cStat));
        TGuardado guardado = c.Tipo.Arquivo;
        guardado.Resposta = std::regex_replace(guardado.Resposta, std::regex("<cStat>[0-9]+<"),
                                               "<cStat>" + std::to_string(c.cStat) + "<");
        GravarArquivoTexto(arquivo, guardado.Texto());
        TRespostaEsperada esperada = c.Tipo.Esperada;
        esperada.SoVinculado = c.SoVinculado;
        const auto lida = RespostaGuardada(arquivo, esperada);
        ASSERT_EQ(lida.has_value(), c.Conta);
        EXPECT_EQ(lida ? lida->cStat : 0, c.Conta ? c.cStat : 0);
    }
    EXPECT_FALSE(RespostaGuardada(arquivo + ".nenhum", CTeProcessado().Esperada));
    EXPECT_FALSE(RespostaGuardada(arquivo, {"", taHomologacao}));
    EXPECT_FALSE(RespostaGuardada("", CTeProcessado().Esperada));
}

// The key holds no environment: an answer counts only in the environment it was given in, its document or request
// given there too, and one that does not say where counts in none.
TEST(RespostaGuardada, SoNoAmbienteEmQueFoiDada) {
    const std::string arquivo = PastaTemporariaTeste() + "/guardado.xml";
    const auto producao = [](std::string Texto) { return Trocar(Texto, "<tpAmb>2<", "<tpAmb>1<"); };
    const struct {
        const char* Caso;
        std::function<void(TGuardado&)> Mudar;
        bool Homologacao, Producao;
    } casos[] = {
        {"given in homologation", [](TGuardado&) {}, true, false},
        {"given in production",
         [&](TGuardado& g) {
             g.Antes = producao(g.Antes);
             g.Resposta = producao(g.Resposta);
         },
         false, true},
        {"the answer in production, the document or request in homologation",
         [&](TGuardado& g) { g.Resposta = producao(g.Resposta); }, false, false},
        {"the document or request in production, the answer in homologation",
         [&](TGuardado& g) { g.Antes = producao(g.Antes); }, false, false},
        {"an answer that does not say where",
         [](TGuardado& g) { g.Resposta = Trocar(g.Resposta, "<tpAmb>2</tpAmb>", ""); }, false, false},
    };
    for (const TTipo& tipo : {CTeProcessado(), CancelamentoCTe(), EncerramentoMDFe()}) {
        SCOPED_TRACE(tipo.Nome);
        for (const auto& c : casos) {
            SCOPED_TRACE(c.Caso);
            TGuardado guardado = tipo.Arquivo;
            c.Mudar(guardado);
            GravarArquivoTexto(arquivo, guardado.Texto());
            TRespostaEsperada esperada = tipo.Esperada;
            EXPECT_EQ(RespostaGuardada(arquivo, esperada).has_value(), c.Homologacao);
            esperada.Ambiente = taProducao;
            EXPECT_EQ(RespostaGuardada(arquivo, esperada).has_value(), c.Producao);
        }
    }
}

// An event asked for with the authorization it names counts only when its request names that one: a cancellation kept
// for another issue of the key (another protocol), or a request naming none, is no answer to it; asked for without
// one, any registration of the event counts.
TEST(RespostaGuardada, SoOEventoDaAutorizacaoNomeada) {
    const std::string arquivo = PastaTemporariaTeste() + "/guardado.xml";
    enum class TPedido { Nomeia, OutraAutorizacao, SoNumComentario };
    const struct {
        const char* Caso;
        TPedido Pedido;
        bool Pedida;  // the authorization is asked for
        bool Conta;
    } casos[] = {
        {"the authorization asked for", TPedido::Nomeia, true, true},
        {"another authorization", TPedido::OutraAutorizacao, true, false},
        {"its number only in a comment", TPedido::SoNumComentario, true, false},
        {"none asked for", TPedido::OutraAutorizacao, false, true},
    };
    for (const auto& [tipo, nomeado] :
         {std::pair{CancelamentoCTe(), std::string("135260000000001")}, {EncerramentoMDFe(), ProtocoloDoMdfe}}) {
        SCOPED_TRACE(tipo.Nome);
        const std::string pedido = "<nProt>" + nomeado + "</nProt>";
        for (const auto& c : casos) {
            SCOPED_TRACE(c.Caso);
            TGuardado guardado = tipo.Arquivo;
            if (c.Pedido == TPedido::OutraAutorizacao)
                guardado.Antes = Trocar(guardado.Antes, pedido, "<nProt>135260000000999</nProt>");
            if (c.Pedido == TPedido::SoNumComentario)
                guardado.Antes = Trocar(guardado.Antes, pedido, "<!--" + pedido + "-->");
            GravarArquivoTexto(arquivo, guardado.Texto());
            TRespostaEsperada esperada = tipo.Esperada;
            if (c.Pedida) esperada.ProtocoloDoDocumento = nomeado;
            const auto lida = RespostaGuardada(arquivo, esperada);
            ASSERT_EQ(lida.has_value(), c.Conta) << guardado.Texto();
            if (lida) EXPECT_EQ(lida->nProt, Protocolo);
        }
    }
}

// A new issue of the key in production finds the processed file of its homologation issue there: the test answer
// is set aside under its protocol in the key's place aside, never written over; an answer of the same environment,
// or none, stays.
TEST(RespostaGuardada, RespostaDeOutroAmbienteAfastada) {
    const std::string pasta = PastaTemporariaTeste() + "/";
    const std::string nome = std::string(Chave) + "-cte.xml";
    const TGuardado homologacao = CTeProcessado().Arquivo;
    GravarArquivoTexto(pasta + nome, homologacao.Texto());
    EXPECT_FALSE(AfastarRespostaDeOutroAmbiente(pasta + nome, {Chave, taHomologacao}));
    EXPECT_TRUE(ArquivoExiste(pasta + nome));
    EXPECT_TRUE(AfastarRespostaDeOutroAmbiente(pasta + nome, {Chave, taProducao}));
    EXPECT_FALSE(ArquivoExiste(pasta + nome));
    const std::string aparte = pasta + "A_PARTE/" + Chave + "/" + Chave + "-" + Protocolo + "-cte.xml";
    EXPECT_EQ(LerArquivoBytes(aparte), homologacao.Texto());
    EXPECT_TRUE(RespostaGuardada(aparte, {Chave, taHomologacao}));
    EXPECT_FALSE(AfastarRespostaDeOutroAmbiente(pasta + nome, {Chave, taProducao}));
}

// The event's file is found by its name in any letter case, in the folder or under it; one of that name holding
// another answer is passed over.
TEST(RespostaGuardada, EventoProcuradoNaPasta) {
    const std::string pasta = PastaTemporariaTeste();
    const TTipo cancelamento = CancelamentoCTe();
    const std::string sufixo = "-procEventoCTe.xml";
    const std::string nome = NomeEventoProcessado(cancelamento.Esperada, sufixo);
    EXPECT_EQ(nome, std::string("110111") + Chave + "01-procEventoCTe.xml");
    EXPECT_FALSE(EventoGuardadoNaPasta(pasta + "/nenhuma", cancelamento.Esperada, sufixo));
    GravarArquivoTexto(pasta + "/a/" + nome, "<procEventoCTe/>");
    EXPECT_FALSE(EventoGuardadoNaPasta(pasta, cancelamento.Esperada, sufixo));
    const std::string arquivo = pasta + "/b/" + UpperCase(nome);
    GravarArquivoTexto(arquivo, cancelamento.Arquivo.Texto());
    const auto achada = EventoGuardadoNaPasta(pasta, cancelamento.Esperada, sufixo);
    ASSERT_TRUE(achada);
    EXPECT_EQ(achada->Arquivo, arquivo);
    EXPECT_EQ(achada->nProt, Protocolo);
}

// A registration set aside under its protocol's name ("<Id digits>-<protocol>-procEventoMDFe.xml", in its place
// aside or, as the program did before, beside the other environment's under the plain name) is found in its own
// environment, in the folder or under it; a name the program never gives, a file of another key's name or one of
// the other environment are not.
TEST(RespostaGuardada, EventoAchadoSobOsNomesQueOProgramaDa) {
    const TTipo encerramento = EncerramentoMDFe();
    const std::string sufixo = "-procEventoMDFe.xml";
    const std::string nome = NomeEventoProcessado(encerramento.Esperada, sufixo);
    const std::string id = nome.substr(0, nome.find('-'));
    const std::string producao = "931000000000555";
    const std::string homologacao = encerramento.Arquivo.Texto();
    const std::string emProducao =
        Trocar(Trocar(homologacao, "<tpAmb>2<", "<tpAmb>1<"), NProt, "<nProt>" + producao + "</nProt>");
    TRespostaEsperada esperada = encerramento.Esperada;
    esperada.Ambiente = taProducao;
    const std::string outraChave = NomeEventoProcessado({OutraChave, taProducao, "110112", 1}, sufixo);
    const struct {
        const char* Caso;
        std::vector<std::pair<std::string, std::string>> Arquivos;  // name under the folder, text
        const char* Achado;                                         // the name found in production, if any
    } casos[] = {
        {"the plain name", {{nome, emProducao}}, "plain"},
        {"set aside beside the other environment's",
         {{nome, homologacao}, {id + "-" + producao + sufixo, emProducao}},
         "aside"},
        {"in its place aside",
         {{nome, homologacao}, {"A_PARTE/" + id + "/" + id + "-" + producao + sufixo, emProducao}},
         "aside"},
        {"set aside in a folder under it, its letters in another case",
         {{nome, homologacao}, {"sub/" + UpperCase(id + "-" + producao + sufixo), emProducao}},
         "aside"},
        {"only the other environment's, under both names",
         {{nome, homologacao}, {id + "-" + Protocolo + sufixo, homologacao}},
         nullptr},
        {"a name the program never gives", {{nome, homologacao}, {"copia-" + nome, emProducao}}, nullptr},
        {"letters where the protocol goes",
         {{nome, homologacao}, {id + "-x" + producao + sufixo, emProducao}},
         nullptr},
        {"another key's name",
         {{outraChave.substr(0, outraChave.find('-')) + "-" + producao + sufixo, emProducao}},
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const std::string pasta = PastaTemporariaTeste() + "/" + std::to_string(&c - casos) + "/";
        for (const auto& [arquivo, texto] : c.Arquivos) GravarArquivoTexto(pasta + arquivo, texto);
        const auto achado = EventoGuardadoNaPasta(pasta, esperada, sufixo);
        ASSERT_EQ(achado.has_value(), c.Achado != nullptr);
        if (!achado) continue;
        EXPECT_EQ(achado->nProt, producao);
        EXPECT_EQ(achado->Arquivo,
                  pasta + (std::string(c.Achado) == "plain" ? c.Arquivos[0].first : c.Arquivos[1].first));
    }
}

// The names a kept answer written under a name may have: the name itself or the name with a protocol's digits before
// its first "-", letters in any case; the first file holding the answer of its environment is read, the plain name
// first, in its folder only.
TEST(RespostaGuardada, NomesDaRespostaGuardada) {
    const std::string nome = std::string(Chave) + "-cte.xml";
    const struct {
        std::string Arquivo;
        bool Nome;
    } nomes[] = {
        {nome, true},
        {UpperCase(nome), true},
        {std::string(Chave) + "-" + Protocolo + "-cte.xml", true},
        {std::string(Chave) + "--cte.xml", false},
        {std::string(Chave) + "-1a-cte.xml", false},
        {std::string(Chave) + "-" + Protocolo + "-cte.pdf", false},
        {std::string(OutraChave) + "-" + Protocolo + "-cte.xml", false},
        {std::string(Chave) + "-" + Protocolo + "-cte.xml.bak", false},
        {"x" + std::string(Chave) + "-" + Protocolo + "-cte.xml", false},
    };
    for (const auto& n : nomes) EXPECT_EQ(NomeDeRespostaGuardada(n.Arquivo, nome), n.Nome) << n.Arquivo;
    EXPECT_TRUE(NomeDeRespostaGuardada("abc-123", "abc"));
    EXPECT_FALSE(NomeDeRespostaGuardada("abc-", "abc"));
}

std::vector<std::string> ArvoreDaPasta(const std::string& Pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Pasta))
        nomes.push_back(std::filesystem::relative(e.path(), Pasta).string());
    std::ranges::sort(nomes);
    return nomes;
}

// The processed CT-e kept in homologation under the key's name, its production answer set aside under its protocol:
// found, by its name, in the key's place aside, or under the name the program set it aside as before (beside the
// others), or there when the place aside cannot be made; never in a folder under the key's, another key's place or
// under a name the program never gives; the plain name first, for the answer of its environment.
TEST(RespostaGuardada, RespostaAchadaSobONome) {
    const std::string nome = std::string(Chave) + "-cte.xml";
    const std::string homologacao = CTeProcessado().Arquivo.Texto();
    const std::string producao = "135260000000999";
    const std::string emProducao =
        Trocar(Trocar(homologacao, "<tpAmb>2<", "<tpAmb>1<"), NProt, "<nProt>" + producao + "</nProt>");
    const std::string aparte = std::string(Chave) + "-" + producao + "-cte.xml";
    const std::string lugar = "A_PARTE/" + std::string(Chave) + "/";
    const struct {
        const char* Caso;
        std::vector<std::pair<std::string, std::string>> Arquivos;  // name under the folder, text
        const char* Achado;                                         // where the production answer is read, if found
    } casos[] = {
        {"in its place aside", {{nome, homologacao}, {lugar + aparte, emProducao}}, "A_PARTE"},
        {"beside, as set aside before", {{nome, homologacao}, {aparte, emProducao}}, "A_PARTE"},
        {"beside, its place aside impossible",
         {{nome, homologacao}, {aparte, emProducao}, {"A_PARTE", "um arquivo"}},
         "beside"},
        {"in a folder under it", {{nome, homologacao}, {"sub/" + aparte, emProducao}}, nullptr},
        {"in another key's place aside",
         {{nome, homologacao}, {"A_PARTE/" + std::string(OutraChave) + "/" + aparte, emProducao}},
         nullptr},
        {"under a name the program never gives", {{nome, homologacao}, {lugar + "copia-" + nome, emProducao}}, nullptr},
        {"no file", {}, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const std::string pasta = PastaTemporariaTeste() + "/" + std::to_string(&c - casos) + "/";
        for (const auto& [arquivo, texto] : c.Arquivos) GravarArquivoTexto(pasta + arquivo, texto);
        const auto achada = RespostaGuardadaSobONome(pasta + nome, {Chave, taProducao});
        ASSERT_EQ(achada.has_value(), c.Achado != nullptr);
        EXPECT_FALSE(RespostaGuardadaSobONome(pasta + nome, {OutraChave, taProducao}));
        if (!achada) continue;
        EXPECT_EQ(achada->Arquivo, pasta + (std::string(c.Achado) == "A_PARTE" ? lugar : "") + aparte);
        EXPECT_EQ(achada->nProt, producao);
        const auto plana = RespostaGuardadaSobONome(pasta + nome, {Chave, taHomologacao});
        ASSERT_TRUE(plana);
        EXPECT_EQ(plana->Arquivo, pasta + nome);
    }
}

// The first lookup in a folder gives the answers set aside there under the former names (a key, an alphanumeric CNPJ's
// too, or an event's Id, then a protocol) their places aside, as second names of the same files: every file keeps its
// name and bytes, and no other name is taken for one. The folder is not listed again after that: a file named the
// former way that turns up later is not looked at, one set aside in its place is.
TEST(RespostaGuardada, NomesAnterioresGanhamLugarAParte) {
    const std::string pasta = PastaTemporariaTeste() + "/";
    const std::string nome = std::string(Chave) + "-cte.xml";
    const std::string producao = "135260000000999";
    const std::string emProducao = Trocar(Trocar(CTeProcessado().Arquivo.Texto(), "<tpAmb>2<", "<tpAmb>1<"), NProt,
                                          "<nProt>" + producao + "</nProt>");
    const TTipo cancelamento = CancelamentoCTe();
    const std::string sufixo = "-procEventoCTe.xml";
    const std::string evento = NomeEventoProcessado(cancelamento.Esperada, sufixo);
    const std::string id = evento.substr(0, evento.find('-'));
    const std::string alfanumerica = "31260312ABC678000195570010000000081000000087";  // an alphanumeric CNPJ's key
    const std::vector<std::pair<std::string, std::string>> arquivos = {
        {std::string(Chave) + "-" + producao + "-cte.xml", emProducao},
        {id + "-" + Protocolo + sufixo, cancelamento.Arquivo.Texto()},
        {alfanumerica + "-" + producao + "-cte.xml", Trocar(emProducao, Chave, alfanumerica)},
        {nome, CTeProcessado().Arquivo.Texto()},
        {std::string(Chave) + "-ped-sit.xml", "<consSitCTe/>"},
        {"12345-678-cte.xml", emProducao},
        {"2024-12-01.log", "registro"},
        {"sub/" + std::string(OutraChave) + "-" + producao + "-cte.xml", emProducao},
    };
    for (const auto& [arquivo, texto] : arquivos) GravarArquivoTexto(pasta + arquivo, texto);

    const auto achada = RespostaGuardadaSobONome(pasta + nome, {Chave, taProducao});
    ASSERT_TRUE(achada);
    EXPECT_EQ(achada->nProt, producao);
    for (const auto& [arquivo, texto] : arquivos) EXPECT_EQ(LerArquivoBytes(pasta + arquivo), texto) << arquivo;
    const std::string lugar = "A_PARTE/" + std::string(Chave);
    EXPECT_EQ(ArvoreDaPasta(pasta + "A_PARTE"),
              (std::vector<std::string>{".nomes-anteriores", id, id + "/" + arquivos[1].first, Chave,
                                        std::string(Chave) + "/" + arquivos[0].first, alfanumerica,
                                        alfanumerica + "/" + arquivos[2].first}));
    const auto registrado = RespostaGuardadaSobONome(pasta + evento, cancelamento.Esperada);
    ASSERT_TRUE(registrado);
    EXPECT_EQ(registrado->Arquivo, pasta + "A_PARTE/" + id + "/" + arquivos[1].first);

    std::filesystem::remove_all(pasta + "A_PARTE/" + Chave);
    const std::string outro = std::string(Chave) + "-135260000000777-cte.xml";
    GravarArquivoTexto(pasta + outro, Trocar(emProducao, producao, "135260000000777"));
    EXPECT_FALSE(RespostaGuardadaSobONome(pasta + nome, {Chave, taProducao}));
    GravarArquivoTexto(pasta + lugar + "/" + outro, Trocar(emProducao, producao, "135260000000777"));
    const auto noLugar = RespostaGuardadaSobONome(pasta + nome, {Chave, taProducao});
    ASSERT_TRUE(noLugar);
    EXPECT_EQ(noLugar->nProt, "135260000000777");
}

// A processed event keeping this event's registration is never written over: another protocol goes under a name of
// its own, in the Id's place aside. A file of that name that keeps no registration of it is no answer kept.
TEST(RespostaGuardada, ArquivoSemSobreporARespostaGuardada) {
    const std::string pasta = PastaTemporariaTeste() + "/";
    const TTipo encerramento = EncerramentoMDFe();
    const std::string nome = "11011212345-procEventoMDFe.xml";
    const auto aparte = [&](const std::string& Protocolo) {
        return pasta + "A_PARTE/11011212345/11011212345-" + Protocolo + "-procEventoMDFe.xml";
    };
    EXPECT_EQ(ArquivoSemSobrepor(pasta, nome, encerramento.Esperada, Protocolo), pasta + nome);
    GravarArquivoTexto(pasta + nome, encerramento.Arquivo.Texto());
    EXPECT_EQ(ArquivoSemSobrepor(pasta, nome, encerramento.Esperada, Protocolo), pasta + nome);
    EXPECT_EQ(ArquivoSemSobrepor(pasta, nome, encerramento.Esperada, "950260000000009"), aparte("950260000000009"));
    TRespostaEsperada outra = encerramento.Esperada;
    outra.Sequencia = 2;
    EXPECT_EQ(ArquivoSemSobrepor(pasta, nome, outra, "950260000000009"), pasta + nome);
    // Kept in homologation: a production registration of the same Id goes under a name of its own, whatever its
    // protocol.
    TRespostaEsperada producao = encerramento.Esperada;
    producao.Ambiente = taProducao;
    EXPECT_EQ(ArquivoSemSobrepor(pasta, nome, producao, Protocolo), aparte(Protocolo));
    GravarArquivoTexto(pasta + nome, "<retEventoMDFe><infEvento><cStat>631</cStat></infEvento></retEventoMDFe>");
    EXPECT_EQ(ArquivoSemSobrepor(pasta, nome, encerramento.Esperada, "950260000000009"), pasta + nome);
}

}  // namespace
