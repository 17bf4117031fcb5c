/*
 * Ties sessions to windows with LigarSessaoJanela and looks them up with SessaoDaJanela from a
 * control two levels down. Comparing addresses shows that a session refers to the caller's own
 * module, window and selectors, not to copies.
 */
#include "app/base/SessaoFiscal.h"

#include <QWidget>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "app/base/SeletoresCte.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/Excecoes.h"

namespace {

// A window finds the session of the nearest owner that has one, through any number of owners; a window tied again
// holds the newer session.
TEST(SessaoFiscal, DoDonoMaisProximo) {
    GarantirAplicacaoJanelas();
    Tfrmmodule modulo, outro;
    cte::TROZuCTe componente;
    TExecutorFiscal executor;
    TSeletoresCte seletores;
    // Declared after the objects its sessions refer to, so it is destroyed before them, taking
    // janela and controle with it.
    QWidget principal;
    // Qt::Window makes it a separate window that still has principal as parent, so the search has
    // to go past a window's edge.
    auto* janela = new QWidget(&principal, Qt::Window);
    auto* controle = new QWidget(janela);
    EXPECT_THROW(SessaoDaJanela(controle), EROZuException);
    LigarSessaoJanela(principal,
                      [&] { return TSessaoFiscal{principal, modulo, componente, executor, seletores, "nota.ini"}; });
    EXPECT_EQ(&SessaoDaJanela(controle).Modulo, &modulo);
    EXPECT_EQ(&SessaoDaJanela(controle).Janela, &principal);
    EXPECT_EQ(&SessaoDaJanela(controle).Seletores, &seletores);
    EXPECT_EQ(SessaoDaJanela(controle).ArquivoConfiguracao, "nota.ini");
    EXPECT_EQ(&SessaoDaJanela(&principal).Modulo, &modulo);
    // janela is nearer to controle than principal, so its module now hides the one found above.
    LigarSessaoJanela(*janela, [&] { return TSessaoFiscal{*janela, outro, componente, executor, seletores, ""}; });
    EXPECT_EQ(&SessaoDaJanela(controle).Modulo, &outro);
    LigarSessaoJanela(*janela, [&] { return TSessaoFiscal{*janela, modulo, componente, executor, seletores, ""}; });
    EXPECT_EQ(&SessaoDaJanela(controle).Modulo, &modulo);
    EXPECT_THROW(SessaoDaJanela(nullptr), EROZuException);
}

}  // namespace
