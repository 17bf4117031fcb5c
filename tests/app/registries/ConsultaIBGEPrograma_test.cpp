/*
 * Checks that the city lookup registered at start-up serves functions that are given no window.
 * The fixture runs a local peer, names it in an ini file, registers the windows and ties a session
 * to the main window. The free functions then look up a code by name and a name by code, leaving a
 * file in the test's own folder.
 */
#include <QWidget>

#include <filesystem>

#include "CadastrosFixture.h"
#include "PeerConsulta.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/TarefaFiscal.h"
#include "app/registries/JanelasCadastros.h"
#include "fiscal/xml/ConsultaIBGE.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/rtl/Arquivos.h"

namespace {

using nlohmann::json;

json MinasGerais() { return {{"id", 31}, {"sigla", "MG"}, {"nome", "Minas Gerais"}}; }

// The start-up registration, with the lookup made for a main window whose settings name the peer as the host.
class ConsultaIBGEPrograma : public CadastrosTeste {
protected:
    ConsultaIBGEPrograma() : seletores_(SeletoresProvisorios()) {
        pasta_ = PastaTemporariaTeste() + "ibge-programa/";
        std::filesystem::remove_all(pasta_);
        std::filesystem::create_directories(pasta_);
        const std::string host = peer_.Url().substr(peer_.Url().find("://") + 3);
        GravarArquivoTexto(pasta_ + "talvi.ini", "[Enderecos]\r\nIBGE=" + host + "\r\n");
        cte_.Configuracoes().WebServices().SetArquivosCA({CertificadoTeste("ca.pem")});
        const json mg = {
            {"id", 3106200}, {"nome", "Belo Horizonte"}, {"microrregiao", {{"mesorregiao", {{"UF", MinasGerais()}}}}}};
        peer_.DefinirRegras(json::array(
            {{{"match", {{"path", "/estados/31/municipios"}}}, {"body", json::array({mg}).dump()}},
             {{"match", {{"path", "/localidades/estados/"}}}, {"body", json::array({MinasGerais()}).dump()}}}));
        RegistrarJanelasCadastros();
        LigarSessaoJanela(principal_, [this] {
            return TSessaoFiscal{principal_, modulo_, cte_, executor_, seletores_, pasta_ + "talvi.ini"};
        });
    }
    ~ConsultaIBGEPrograma() override {
        // The registration is not a member and would outlast the fixture, so it is emptied here,
        // while the session's members still exist.
        RegistrarConsultaIBGE({});
        std::filesystem::remove_all(pasta_);
    }

    TPeerConsulta peer_{{"server.pem"}};
    std::string pasta_;
    QWidget principal_;
    TSeletoresCte seletores_;
    TExecutorFiscal executor_;
};

TEST_F(ConsultaIBGEPrograma, TheFoundationFindsCitiesThroughTheMainWindowsSettings) {
    EXPECT_EQ(CodigoIBGEDoMunicipio("Belo Horizonte", "MG", pasta_), 3106200);
    EXPECT_TRUE(ArquivoExiste(pasta_ + "ROZuIBGE.txt"));
    // The state comes back through this argument, which starts empty so that "MG" can only come
    // from the lookup.
    std::string uf;
    EXPECT_EQ(MunicipioDoCodigoIBGE(3106200, uf, pasta_), "Belo Horizonte");
    EXPECT_EQ(uf, "MG");
}

}  // namespace
