/*
 * Plays a save that meets a record deleted elsewhere, once for each of the two answers the clerk
 * can give. The count of dialogs and the count of stored records are taken before each click, so
 * every check is a difference and not a fixed total.
 */
#include "app/GravacaoExcluida.h"

#include <gtest/gtest.h>

#include "app/CliqueMouse.h"
#include "app/PrompterRoteiro.h"
#include "platform/db/DataSet.h"

void ExcluirNaOutraEstacao(TDataSet& DataSet, const char* Campo, const QVariant& Valor) {
    // Opened again so that Locate searches the rows the server holds now.
    DataSet.Close();
    DataSet.Open();
    ASSERT_TRUE(DataSet.Locate(Campo, {Valor}));
    DataSet.Delete();
    // With cached updates the delete stays in this dataset until it is applied.
    if (DataSet.CachedUpdates()) DataSet.ApplyUpdates();
}

void GravarRegistroExcluido(TPrompterRoteiro& Prompter, TDataSet& DataSet, const std::function<void()>& Preparar,
                            const TGravacaoExcluida& G) {
    for (const size_t escolha : {size_t{0}, size_t{1}}) {
        SCOPED_TRACE(escolha == 0 ? G.Incluir : "Descartar");
        Preparar();
        G.Digitar();
        ASSERT_TRUE(DataSet.Editando());
        G.ExcluirNaOutraEstacao();

        Prompter.EsperarEscolha(G.Recusa, {G.Incluir, "Descartar"}, escolha);
        const size_t vistos = Prompter.Registro.size();
        const int guardados = G.ComODigitado();
        ClicarComMouse(G.Gravar());
        EXPECT_EQ(Prompter.Registro.size(), vistos + 1);
        EXPECT_EQ(G.ComODigitado(), guardados);
        if (escolha == 0) {
            EXPECT_EQ(DataSet.State(), TDataSetState::dsInsert);
            ClicarComMouse(G.Gravar());
            // The first save only turns the typing into an insert: with 0 matching records before,
            // it leaves 0 and this second one makes 1.
            EXPECT_EQ(G.ComODigitado(), guardados + 1);
        } else {
            EXPECT_EQ(DataSet.State(), TDataSetState::dsBrowse);
        }
        const size_t antes = Prompter.Registro.size();
        ClicarComMouse(G.Seguinte());
        EXPECT_EQ(Prompter.Registro.size(), antes) << Prompter.Registro.back();
        EXPECT_FALSE(DataSet.Editando());
    }
}
