// Every operation of the NF-e component, one after the other, against the fake authority over real HTTPS with the
// A1 test certificate: an NF-e built in code is authorized, corrected, cancelled and acknowledged by its
// recipient, a number range is voided, the status and the registry are asked, and the distribution brings back
// what the authority registered. All the component's folders lie under one temporary root, and nothing is
// written anywhere else.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "EsquemaFixture.h"
#include "EventosNFeFixture.h"
#include "NFeFixture.h"
#include "Schemas.h"
#include "ServicosNFeTeste.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_cadastro.h"
#include "fiscal/nfe/ROZuNFeWebServices_distribuicao.h"
#include "fiscal/nfe/ROZuNFeWebServices_inutilizacao.h"
#include "fiscal/nfe/ROZuNFeWebServices_recepcao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_nfe_ponta_a_ponta_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

namespace fs = std::filesystem;

constexpr const char* ProcEventoNFe = "Evento_Generico_PL_v1.01/procEventoNFe_v1.00.xsd";

std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasNFe) + Arquivo; }

// Runs the test from a working folder of its own, so that a file written by a relative name shows up there.
class PastaDeTrabalho {
public:
    explicit PastaDeTrabalho(const std::string& Pasta) : anterior_(fs::current_path()) {
        fs::remove_all(Pasta);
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
    std::string Salvar, NFe, Eventos, Inu, Download, Config;
    std::vector<std::string> Todas() const { return {Salvar, NFe, Eventos, Inu, Download, Config}; }
};

PastasDoComponente Configurar(ComponenteServicosTeste& Teste, const std::string& Raiz,
                              const TFakeAuthority& Autoridade) {
    fs::remove_all(Raiz);
    const PastasDoComponente pastas{Raiz + "/salvar/", Raiz + "/nfe/",      Raiz + "/eventos/",
                                    Raiz + "/inu/",    Raiz + "/download/", Raiz + "/config/"};
    Teste.Conectar(Autoridade);
    TConfiguracoesNFe& config = Teste.Config();
    fs::create_directories(pastas.Config);
    config.Arquivos().SetIniServicos(GravarServicosNFeTeste(pastas.Config, Autoridade.Url("")));
    config.Arquivos().SetPathSchemas(PastaSchemasNFe());
    config.Arquivos().SetPathSalvar(pastas.Salvar);
    config.Arquivos().PathNFe = pastas.NFe;
    config.Arquivos().PathEvento = pastas.Eventos;
    config.Arquivos().PathInu = pastas.Inu;
    config.Arquivos().DownloadDFe.PathDownload = pastas.Download;
    config.Arquivos().Salvar = true;
    config.Arquivos().SalvarEvento = true;
    config.Geral().Salvar = true;
    config.WebServices().Salvar = true;
    config.WebServices().AguardarConsultaRet = 3000;
    config.WebServices().SetIntervaloTentativas(2000);
    return pastas;
}

bool Abaixo(const std::string& Arquivo, const std::string& Pasta) { return Arquivo.rfind(Pasta, 0) == 0; }

// The processed event the event service stored for the first queued event, checked against its schema; its
// Id digits.
std::string EventoArmazenado(ComponenteServicosTeste& Teste, const PastasDoComponente& Pastas) {
    const TInfEventoCollectionItem& item = Teste.Componente.EventoNFe().Evento[0];
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    const std::string& arquivo = item.RetInfEvento.NomeArquivo;
    EXPECT_TRUE(Abaixo(arquivo, Pastas.Eventos)) << arquivo;
    EXPECT_EQ(ErrosDeEsquema(LerArquivoBytes(arquivo), ProcEventoNFe), "");
    return SomenteDigitos(item.InfEvento.id);
}

}  // namespace

TEST(ROZuNFePontaAPonta, EveryOperationAgainstTheAuthorityKeepsItsFilesInTheConfiguredFolders) {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    const std::string raiz = teste.Pasta + "/raiz";
    const PastaDeTrabalho trabalho(teste.Pasta + "/trabalho");
    const PastasDoComponente pastas = Configurar(teste, raiz, autoridade);
    TROZuNFe& componente = teste.Componente;

    // 1. An NF-e built in code is signed, validated, sent by lot and polled until authorized.
    NotaFiscal& nota = teste.NovaNota(501);
    ASSERT_TRUE(componente.Enviar(int64_t{1}, false)) << componente.WebServices().Retorno().Msg;
    ASSERT_FALSE(teste.Esperas.empty());
    EXPECT_EQ(teste.Esperas[0], 3000);
    EXPECT_EQ(ErrosDeEsquema(ElementoNFe(nota.XMLAssinado()), Esquema("nfe_v4.00.xsd")), "");
    ASSERT_TRUE(nota.Confirmada());
    const std::string chave = nota.NumID();
    EXPECT_TRUE(Abaixo(nota.NomeArq, pastas.NFe)) << nota.NomeArq;
    EXPECT_EQ(fs::path(nota.NomeArq).filename(), chave + "-nfe.xml");
    const std::string processada = LerArquivoBytes(nota.NomeArq);
    EXPECT_NE(processada.find("<nfeProc "), std::string::npos);
    EXPECT_EQ(ErrosDeEsquema(processada, Esquema("procNFe_v4.00.xsd")), "");
    EXPECT_TRUE(Xmlsec1AceitaNFe(processada, teste.Pasta));

    // 2. A correction letter, the cancellation and the recipient's awareness.
    TInfEvento& correcao = componente.CartaCorrecao().CCe.Evento.New().InfEvento;
    correcao.chNFe = chave;
    correcao.CNPJ = CNPJCertificado;
    correcao.SetcOrgao(35);
    correcao.dhEvento = Now();
    correcao.nSeqEvento = 1;
    correcao.detEvento.xCorrecao = "Entrega na doca 3, Ação corrigida";
    ASSERT_TRUE(componente.EnviarCartaCorrecao(2));
    const std::string idCorrecao = EventoArmazenado(teste, pastas);
    EXPECT_EQ(idCorrecao, "110110" + chave + "01");
    ASSERT_TRUE(componente.Cancelamento("Erro de digitação Ação", 3));
    const std::string idCancelamento = EventoArmazenado(teste, pastas);
    EXPECT_EQ(idCancelamento, "110111" + chave + "01");
    componente.EventoNFe().Evento.Clear();
    NovoEvento(componente, teManifDestCiencia, chave);
    ASSERT_TRUE(componente.EnviarEvento(4));
    EXPECT_EQ(autoridade.Requisicoes().back().Caminho, "/NFe_AN_H/RecepcaoEvento");
    const std::string idCiencia = EventoArmazenado(teste, pastas);
    EXPECT_EQ(idCiencia, "210210" + chave + "01");

    // 3. A number range is voided.
    ASSERT_TRUE(componente.Inutilizar(CNPJCertificado, "Falha no sistema de emissão Ação", 24, 1, 600, 610));
    const TNFeInutilizacao& inutilizacao = componente.WebServices().Inutilizacao();
    EXPECT_TRUE(Abaixo(inutilizacao.NomeArquivo(), pastas.Inu)) << inutilizacao.NomeArquivo();
    EXPECT_EQ(ErrosDeEsquema(inutilizacao.XML_ProcInutNFe(), Esquema("procInutNFe_v4.00.xsd")), "");
    EXPECT_EQ(LerArquivoBytes(inutilizacao.NomeArquivo()), inutilizacao.XML_ProcInutNFe());

    // 4. The service status and the registry.
    TNFeStatusServico& status = componente.WebServices().StatusServico();
    ASSERT_TRUE(status.Executar()) << status.Msg;
    EXPECT_EQ(status.cStat(), 107);
    TNFeConsultaCadastro& cadastro = componente.WebServices().ConsultaCadastro();
    cadastro.SetUF("SP");
    cadastro.SetCNPJ(CNPJCertificado);
    ASSERT_TRUE(cadastro.Executar()) << cadastro.Msg;
    EXPECT_EQ(cadastro.cStat(), 111);

    // 5. The distribution brings back the authorized NF-e and the three events; the key fetches the NF-e again.
    ASSERT_TRUE(componente.DistribuicaoDFePorUltNSU(35, CNPJCertificado, "0"));
    const TDistribuicaoDFe& distribuicao = componente.WebServices().DistribuicaoDFe();
    EXPECT_EQ(ErrosDeEsquema(distribuicao.RetWS, "PL_NFeDistDFe_103/retDistDFeInt_v1.01.xsd"), "");
    EXPECT_EQ(distribuicao.ListaArqs().Linhas(),
              (std::vector<std::string>{chave + "-nfe.xml", idCorrecao + "-procEventoNFe.xml",
                                        idCancelamento + "-procEventoNFe.xml", idCiencia + "-procEventoNFe.xml"}));
    std::vector<std::string> baixados;
    for (const TdocZipCollectionItem& item : distribuicao.retDistDFeInt().docZip)
        if (!item.NomeArq.empty()) baixados.push_back(item.NomeArq);
    ASSERT_EQ(baixados.size(), 4u);
    for (const std::string& arquivo : baixados) EXPECT_TRUE(Abaixo(arquivo, pastas.Download)) << arquivo;
    const std::string nfeBaixada = LerArquivoBytes(baixados[0]);
    EXPECT_EQ(ErrosDeEsquema(nfeBaixada, Esquema("procNFe_v4.00.xsd")), "");
    EXPECT_TRUE(Xmlsec1AceitaNFe(nfeBaixada, teste.Pasta));
    EXPECT_EQ(ElementoNFe(nfeBaixada), ElementoNFe(processada));
    for (size_t i = 1; i < baixados.size(); ++i)
        EXPECT_EQ(ErrosDeEsquema(LerArquivoBytes(baixados[i]), ProcEventoNFe), "") << baixados[i];

    ASSERT_TRUE(componente.DistribuicaoDFePorChaveNFe(35, CNPJCertificado, chave));
    EXPECT_EQ(distribuicao.ListaArqs().Linhas(), std::vector<std::string>{chave + "-nfe.xml"});
    EXPECT_EQ(ElementoNFe(distribuicao.retDistDFeInt().docZip.Items(0).XML), ElementoNFe(processada));

    // 6. Every file written lies in a configured folder; the working folder stays empty.
    for (const std::string& arquivo : ArquivosAbaixo(raiz)) {
        bool configurada = false;
        for (const std::string& pasta : pastas.Todas()) configurada = configurada || Abaixo(arquivo, pasta);
        EXPECT_TRUE(configurada) << arquivo;
    }
    for (const std::string& pasta : {pastas.Salvar, pastas.NFe, pastas.Eventos, pastas.Inu, pastas.Download})
        EXPECT_FALSE(ArquivosAbaixo(pasta).empty()) << pasta;
    EXPECT_EQ(ArquivosAbaixo(fs::current_path().string()), std::vector<std::string>{});
    EXPECT_EQ(componente.Status(), stIdle);
}

}  // namespace rozu_nfe_ponta_a_ponta_test
