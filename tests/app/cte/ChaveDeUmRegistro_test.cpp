// A database kept from before the one-number rule: CT-e 1 authorized under series "1", its processed file kept at this
// station, and an unsent twin (series "001", or number "001") that computes the same key. One key, one record: no road
// records the authorized CT-e's answer into the twin, "GERAR CTE" on the twin sends nothing and names the authorized
// record, and the start's advice (renumber or delete the twin) is followed to its end whether this station keeps the
// authorized file or not.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "ServicosFiscaisFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/JanelasVizinhas.h"
#include "app/cte/nota.h"
#include "app/mdfe/JanelasMdfe.h"
#include "app/mdfe/locnotas.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"

namespace {

constexpr const char* ProtocoloDoUm = "131300000000001";

// How the twin writes CT-e 1.
struct TGemeo {
    const char* Caso;
    const char* Numero;
    const char* Serie;
};
const TGemeo GemeosDoUm[] = {{"series \"001\"", "1", "001"}, {"number \"001\"", "001", "1"}};

class ChaveDeUmRegistro : public ServicosFiscais {
protected:
    ChaveDeUmRegistro() { RegistrarJanelasMdfe(); }

    // The authorized CT-e 1 and the twin G, each with its own NF-e line; the authorized file kept in the company's
    // CT-e folder when Guardado, else only at another station's folder (arquivo_ either way).
    void Antigos(const TGemeo& G, bool Guardado) {
        Itens().Cancel();
        Nota().Cancel();
        for (const char* tabela : {"itensnota", "notassai", "envio_cte", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM ") + tabela);
        for (const char* chave : {"numero_da_serie", "numero_do_cte"})
            Executar(std::string("ALTER TABLE notassai DROP INDEX IF EXISTS ") + chave);
        const std::string outra = estacao_.Base() + "/outra/";
        std::filesystem::remove_all(outra);
        std::filesystem::create_directories(outra);
        std::filesystem::remove_all(PastaCTe());
        std::filesystem::create_directories(PastaCTe());
        chave_ = GravarCTe(outra + "1-cte.xml", 1, ProtocoloDoUm, [](cte::TCTe& C) {
            C.ide.serie = 1;
            C.ide.cCT = CodigoNumericoDoNumero(1);
            C.ide.dhEmi = EncodeDateTime(2030, 9, 30, 9, 0, 0);
        });
        arquivo_ = (Guardado ? PastaCTe() : outra) + chave_ + "-cte.xml";
        std::filesystem::rename(outra + "1-cte.xml", arquivo_);
        NovoRegistro("1",
                     {{"Serie", "1"}, {"Enviada", 1}, {"Chave_acesso", QString::fromStdString(chave_)},
                      {"Protocolo", ProtocoloDoUm}},
                     {{}});
        autorizado_ = Consultar("SELECT MAX(`INDEX`) FROM notassai")[0][0].toString().toStdString();
        NovoRegistro(G.Numero, {{"Serie", G.Serie}, {"Enviada", 0}, {"Chave_acesso", ""}, {"Protocolo", ""}}, {{}});
        gemeo_ = Consultar("SELECT MAX(`INDEX`) FROM notassai")[0][0].toString().toStdString();
        NoGemeo();
    }
    void NoGemeo() {
        Nota().Refresh();
        ASSERT_TRUE(Nota().Locate("INDEX", {QVariant(QString::fromStdString(gemeo_).toLongLong())}));
        J().PageControl->setCurrentIndex(1);
    }
    std::string Tudo() { return Conteudo("notassai") + Conteudo("itensnota"); }
    // "do CT-e 1 da série 1 (registro 7, autorizado)".
    std::string Autorizado() const { return "do CT-e 1 da série 1 (registro " + autorizado_ + ", autorizado)"; }

    std::string chave_, arquivo_, autorizado_, gemeo_;
};

// "GERAR CTE" on the twin at the station keeping the authorized file sends nothing and records nothing, naming the
// authorized record and what to do.
TEST_F(ChaveDeUmRegistro, GerarCTeNoGemeo) {
    for (const TGemeo& g : GemeosDoUm) {
        SCOPED_TRACE(g.Caso);
        Antigos(g, true);
        const std::string antes = Tudo();
        prompter_.EsperarErro("GERAR CTE: O CT-e " + std::string(g.Numero) + " desta janela calcula a chave " + chave_ +
                              ", da autorização guardada nesta estação, e a chave " + chave_ + " já é " +
                              Autorizado() +
                              ": nada foi enviado nem gravado. Cada chave é de um só registro. Se o CT-e " + g.Numero +
                              " é de outro serviço, dê a ele outro número em \"Numero CTE\" e clique em GRAVAR; se "
                              "não, exclua-o em \"Excluir CTE\".");
        Clicar(J().BitBtn8);
        EXPECT_EQ(Tudo(), antes);
        EXPECT_EQ(Acoes(), std::vector<std::string>{});
    }
}

}  // namespace
