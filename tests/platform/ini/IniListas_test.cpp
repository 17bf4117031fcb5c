#include "platform/ini/IniListas.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ini/IniCampos.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace ini_listas_test {
using namespace ini;

namespace {

struct TItem {
    std::string Nome;
    int32_t Numero = 0;
    std::string Guardado = "guardado";
};
class TItens : public VERIdOrovizIdoz<TItem> {};

TMemIniFile Ini(const std::string& Texto) {
    TMemIniFile ini;
    ini.SetText(Texto);
    return ini;
}

TLista<TItem> Lista(int Digitos = 3) {
    return {.Prefixo = "item",
            .ChaveParada = "Nome",
            .Campos = {Texto({"Nome", {"Nome", "Antigo"}}, &TItem::Nome),
                       Inteiro({"Numero", {"Numero", "Num"}}, &TItem::Numero, -1),
                       TextoSeInformado({"Guardado", {"Guardado", "Velho"}}, &TItem::Guardado)},
            .ParaNoVazio = true,
            .Digitos = Digitos,
            .ChaveParadaSenao = "Antigo"};
}

}  // namespace

TEST(IniListas, TheReaderTakesTheFirstPresentKeyAndTheFirstWholeNumber) {
    const struct {
        const char* Caso;
        std::string Texto;
        std::string Nome;
        int32_t Numero;
        std::string Guardado;
    } casos[] = {
        {"written names", "[item001]\nNome=A\nNumero=5\nGuardado=G\n", "A", 5, "G"},
        {"older names", "[item001]\nAntigo=B\nNum=6\nVelho=V\n", "B", 6, "V"},
        {"an empty present key before an older one", "[item001]\nNome=C\nAntigo=D\nGuardado=\nVelho=V\n", "C", -1, ""},
        {"a number that is none gives way", "[item001]\nNome=E\nNumero=abc\nNum=7\n", "E", 7, "guardado"},
        {"no number at all", "[item001]\nNome=F\nNumero=abc\n", "F", -1, "guardado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TItens itens;
        LerLista(Ini(c.Texto), itens, Lista());
        ASSERT_EQ(itens.Count(), 1);
        EXPECT_EQ(itens[0].Nome, c.Nome);
        EXPECT_EQ(itens[0].Numero, c.Numero);
        EXPECT_EQ(itens[0].Guardado, c.Guardado);
    }
}

TEST(IniListas, TheWriterRefusesWhatItsCountersCannotNumberAndTheReaderStopsThere) {
    for (int digitos : {1, 2}) {
        SCOPED_TRACE(digitos);
        const int limite = MaximoItens(digitos);
        TItens itens;
        for (int i = 0; i <= limite; ++i) itens.New().Nome = std::to_string(i);
        TMemIniFile ini;
        try {
            GravarLista(ini, itens, Lista(digitos));
            ADD_FAILURE() << "nothing raised";
        } catch (const EListaIni& e) {
            EXPECT_EQ(std::string(e.what()), "A lista item tem " + std::to_string(limite + 1) +
                                                 " itens; o formato INI comporta no máximo " + std::to_string(limite) +
                                                 ".");
        }
        itens.Delete(limite);
        GravarLista(ini, itens, Lista(digitos));
        // A section past the limit, as a longer counter would name it, is not read.
        ini.WriteString("item" + std::to_string(limite + 1), "Nome", "demais");
        TItens lidos;
        LerLista(ini, lidos, Lista(digitos));
        EXPECT_EQ(lidos.Count(), limite);
    }
}

TEST(IniListas, TheWriterSkipsOrStopsAtItemsItMayNotWrite) {
    TItens itens;
    for (const char* nome : {"A", "", "C"}) itens.New().Nome = nome;
    const auto Escrita = [&itens](bool Para) {
        TLista<TItem> def = Lista();
        def.Gravavel = [](const TItem& i) { return !i.Nome.empty(); };
        def.ParaNoNaoGravavel = Para;
        TMemIniFile ini;
        GravarLista(ini, itens, def);
        return ini.ReadSections();
    };
    EXPECT_EQ(Escrita(false), (std::vector<std::string>{"item001", "item003"}));
    EXPECT_EQ(Escrita(true), (std::vector<std::string>{"item001"}));
}

TEST(IniListas, RowsWrittenOnlyWhereTheirConditionHolds) {
    TItem item{"A", 0, "G"};
    const TCampos<TItem> campos = Juntar<TItem>(
        {{Texto("Nome", &TItem::Nome)},
         GravadasSe<TItem>([](const TItem& i) { return i.Numero > 0; }, {Inteiro("Numero", &TItem::Numero)}),
         SoEscrita<TItem>({Texto("Guardado", &TItem::Guardado)})});
    TMemIniFile ini;
    Gravar(ini, "s", item, campos);
    EXPECT_EQ(ini.ReadSection("s"), (std::vector<std::string>{"Nome", "Guardado"}));
    item.Numero = 3;
    Gravar(ini, "t", item, campos);
    EXPECT_EQ(ini.ReadSection("t"), (std::vector<std::string>{"Nome", "Numero", "Guardado"}));

    TItem lido;
    Ler(ini, "t", lido, campos);
    EXPECT_EQ(lido.Numero, 3);
    EXPECT_EQ(lido.Guardado, "guardado");  // written only
}

}  // namespace ini_listas_test
