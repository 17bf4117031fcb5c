// Every operation of the CT-e component, one after the other, against the fake authority over real HTTPS with the
// A1 test certificate: a CT-e built in code is authorized, corrected and cancelled, a number range is voided, the
// status and the registry are asked, and the distribution brings back what the authority registered. All the
// component's folders lie under one temporary root, and nothing is written anywhere else.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConsultaEventoFixture.h"
#include "EsquemaFixture.h"
#include "EventoFixture.h"
#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices_distribuicao.h"
#include "fiscal/cte/ROZuCTeWebServices_evento.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_ponta_a_ponta_test {
using namespace cte;
using namespace cte_teste;

namespace {

namespace fs = std::filesystem;

std::string Esquema(const std::string& Arquivo) { return PacoteEsquemasCTe + Arquivo; }

// Runs the test from a working folder of its own, so that a file written by a relative name shows up there.
class PastaDeTrabalho {
public:
    explicit PastaDeTrabalho(const std::string& Pasta) : anterior_(fs::current_path()) {
        fs::create_directories(Pasta);
        fs::current_path(Pasta);
    }
    ~PastaDeTrabalho() { fs::current_path(anterior_); }
    PastaDeTrabalho(const PastaDeTrabalho&) = delete;
    PastaDeTrabalho& operator=(const PastaDeTrabalho&) = delete;

private:
    fs::path anterior_;
};

// The component's folders, each under Raiz.
struct PastasDoComponente {
    std::string Salvar, CTe, Eventos, Inu, Download, Schemas, Config;
    std::vector<std::string> Todas() const { return {Salvar, CTe, Eventos, Inu, Download, Schemas, Config}; }
};

PastasDoComponente Configurar(ComponenteServicosTeste& Teste, const std::string& Raiz,
                              const TFakeAuthority& Autoridade) {
    const PastasDoComponente pastas{Raiz + "/salvar/",   Raiz + "/cte/",     Raiz + "/eventos/", Raiz + "/inu/",
                                    Raiz + "/download/", Raiz + "/schemas/", Raiz + "/config/"};
    // The official packages the component reads: the CT-e layout and the distribution's own files (its
    // signature schema differs from the layout's under the same name).
    fs::create_directories(pastas.Schemas);
    for (const auto& esquema : fs::directory_iterator(PastaSchemasCTe()))
        fs::copy_file(esquema.path(), pastas.Schemas + esquema.path().filename().string());
    for (const auto& esquema : fs::directory_iterator(PastaCompartilhada() + "/schemas/PL_CTeDistDFe_100"))
        if (esquema.path().filename().string().find("DistDFe") != std::string::npos)
            fs::copy_file(esquema.path(), pastas.Schemas + esquema.path().filename().string());

    Teste.Conectar(Autoridade);
    TConfiguracoesCTe& config = Teste.Config();
    config.Arquivos().SetIniServicos(GravarServicosCTeTeste(pastas.Config, Autoridade.Url("")));
    config.Arquivos().SetPathSchemas(pastas.Schemas);
    config.Arquivos().SetPathSalvar(pastas.Salvar);
    config.Arquivos().PathCTe = pastas.CTe;
    config.Arquivos().PathEvento = pastas.Eventos;
    config.Arquivos().PathInu = pastas.Inu;
    config.Arquivos().DownloadDFe.PathDownload = pastas.Download;
    config.Arquivos().AdicionarLiteral = true;
    config.Geral().Salvar = true;
    config.WebServices().Salvar = true;
    config.WebServices().AguardarConsultaRet = 3000;
    config.WebServices().SetIntervaloTentativas(2000);
    return pastas;
}

TInfEvento& NovaCartaDeCorrecao(TROZuCTe& Componente, const std::string& Chave) {
    TInfEvento& evento = NovoCancelamento(Componente, Chave, "", "");
    evento.tpEvento = teCCe;
    TInfCorrecaoCollectionItem& correcao = evento.detEvento.infCorrecao.New();
    correcao.grupoAlterado = "compl";
    correcao.campoAlterado = "xObs";
    correcao.valorAlterado = "Entrega na doca 3, Ação";
    return evento;
}

bool Abaixo(const std::string& Arquivo, const std::string& Pasta) { return Arquivo.rfind(Pasta, 0) == 0; }

// The processed event the event service stored for the first queued event, checked against its schema; its
// Id digits.
std::string EventoArmazenado(ComponenteServicosTeste& Teste, const PastasDoComponente& Pastas) {
    const TInfEventoCollectionItem& item = Teste.Componente.EventoCTe().Evento[0];
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    const std::string& arquivo = item.RetInfEvento.NomeArquivo;
    EXPECT_TRUE(Abaixo(arquivo, Pastas.Eventos)) << arquivo;
    EXPECT_EQ(ErrosDeEsquema(LerArquivoBytes(arquivo), Esquema("procEventoCTe_v3.00.xsd")), "");
    return SomenteDigitos(item.InfEvento.Id);
}

}  // namespace

TEST(ROZuCTePontaAPonta, EveryOperationAgainstTheAuthorityKeepsItsFilesInTheConfiguredFolders) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    const std::string raiz = teste.Pasta + "/raiz";
    const PastaDeTrabalho trabalho(teste.Pasta + "/trabalho");
    const PastasDoComponente pastas = Configurar(teste, raiz, autoridade);
    TROZuCTe& componente = teste.Componente;

    // 1. A CT-e built in code is signed, validated, sent by lot and polled until authorized.
    Conhecimento& documento = teste.NovoDocumentoDoAmbiente(501);
    ASSERT_TRUE(componente.Enviar(int64_t{1}, false, false));
    EXPECT_EQ(teste.Esperas, (std::vector<int>{3000, 2000, 2000}));
    EXPECT_EQ(ErrosDeEsquema(ElementoComNamespace(documento.XMLAssinado(), "CTe"), Esquema("cte_v3.00.xsd")), "");
    ASSERT_TRUE(documento.Confirmado());
    EXPECT_EQ(documento.CTe.procCTe.cStat, 100);
    const std::string chave = documento.NumID();
    const std::string arquivoCTe = documento.NomeArq;
    EXPECT_TRUE(Abaixo(arquivoCTe, pastas.CTe)) << arquivoCTe;
    EXPECT_EQ(fs::path(arquivoCTe).filename(), chave + "-cte.xml");
    const std::string processado = LerArquivoBytes(arquivoCTe);
    EXPECT_NE(processado.find("<cteProc "), std::string::npos);
    EXPECT_EQ(ErrosDeEsquema(processado, Esquema("procCTe_v3.00.xsd")), "");
    EXPECT_TRUE(Xmlsec1Aceita(processado, teste.Pasta));

    // 2. A correction letter, then the cancellation.
    NovaCartaDeCorrecao(componente, chave);
    ASSERT_TRUE(componente.EnviarEvento(2));
    const std::string idCorrecao = EventoArmazenado(teste, pastas);
    ASSERT_TRUE(componente.Cancelamento("Erro de digitação Ação", 3));
    EXPECT_EQ(componente.EventoCTe().Evento[0].InfEvento.tpEvento, teCancelamento);
    const std::string idCancelamento = EventoArmazenado(teste, pastas);
    EXPECT_EQ(idCancelamento, "110111" + chave + "01");

    // 3. A number range is voided.
    ASSERT_TRUE(componente.Inutilizar(CNPJEmitente, "Falha no sistema de emissão Ação", 2024, 1, 600, 610));
    const std::string arquivoInu = componente.WebServices().Inutilizacao().NomeArquivo();
    EXPECT_TRUE(Abaixo(arquivoInu, pastas.Inu)) << arquivoInu;
    EXPECT_EQ(ErrosDeEsquema(LerArquivoBytes(arquivoInu), Esquema("procInutCTe_v3.00.xsd")), "");

    // 4. The service status and the registry.
    TCTeStatusServico& status = componente.WebServices().StatusServico();
    ASSERT_TRUE(status.Executar()) << status.Msg;
    EXPECT_EQ(status.cStat(), 107);
    TCTeConsultaCadastro& cadastro = componente.WebServices().ConsultaCadastro();
    cadastro.SetUF("SP");
    cadastro.SetCNPJ(CNPJEmitente);
    ASSERT_TRUE(cadastro.Executar()) << cadastro.Msg;
    EXPECT_EQ(cadastro.cStat(), 111);

    // 5. The distribution brings back the authorized CT-e and both events.
    ASSERT_TRUE(componente.DistribuicaoDFePorUltNSU(35, CNPJEmitente, "0"));
    const TDistribuicaoDFe& distribuicao = componente.WebServices().DistribuicaoDFe();
    EXPECT_EQ(ErrosDeEsquema(distribuicao.RetWS, "PL_CTeDistDFe_100/retDistDFeInt_v1.00.xsd"), "");
    EXPECT_EQ(distribuicao.ListaArqs().Linhas(),
              (std::vector<std::string>{chave + "-cte.xml", idCorrecao + "-procEventoCTe.xml",
                                        idCancelamento + "-procEventoCTe.xml"}));
    std::vector<std::string> baixados;
    for (const TdocZipCollectionItem& item : distribuicao.retDistDFeInt().docZip)
        if (!item.NomeArq.empty()) baixados.push_back(item.NomeArq);
    ASSERT_EQ(baixados.size(), 3u);
    for (const std::string& arquivo : baixados) EXPECT_TRUE(Abaixo(arquivo, pastas.Download)) << arquivo;
    const std::string cteBaixado = LerArquivoBytes(baixados[0]);
    EXPECT_EQ(ErrosDeEsquema(cteBaixado, Esquema("procCTe_v3.00.xsd")), "");
    EXPECT_TRUE(Xmlsec1Aceita(cteBaixado, teste.Pasta));
    EXPECT_EQ(ElementoComNamespace(cteBaixado, "CTe"), ElementoComNamespace(processado, "CTe"));
    for (size_t i = 1; i < baixados.size(); ++i)
        EXPECT_EQ(ErrosDeEsquema(LerArquivoBytes(baixados[i]), Esquema("procEventoCTe_v3.00.xsd")), "") << baixados[i];

    // 6. Every file written lies in a configured folder; the working folder stays empty.
    const std::vector<std::string> escritos = ArquivosAbaixo(raiz);
    for (const std::string& arquivo : escritos) {
        bool configurada = false;
        for (const std::string& pasta : pastas.Todas()) configurada = configurada || Abaixo(arquivo, pasta);
        EXPECT_TRUE(configurada) << arquivo;
    }
    for (const std::string& pasta : {pastas.Salvar, pastas.CTe, pastas.Eventos, pastas.Inu, pastas.Download})
        EXPECT_FALSE(ArquivosAbaixo(pasta).empty()) << pasta;
    EXPECT_EQ(ArquivosAbaixo(fs::current_path().string()), std::vector<std::string>{});
    EXPECT_EQ(componente.Status(), stCTeIdle);
}

}  // namespace rozu_cte_ponta_a_ponta_test
