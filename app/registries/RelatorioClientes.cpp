/*
 * Copies the clients into a memory table and describes the report that prints it. The Colunas
 * table drives the memory columns, the detail labels and the hook that fills them, so one name
 * links all three. Relatorio holds a pointer to Linhas and the hook a reference, so Linhas must
 * outlive the printing.
 */
#include "app/registries/RelatorioClientes.h"

#include "platform/db/DataSet.h"
#include "platform/report/DocumentoPreparado.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"

namespace {

double Px(double Milimetros) { return MilimetrosParaPixels(Milimetros); }

// Positions and widths are in millimetres. The top of 1 and height of 5 end at 6, exactly the
// height of the detail band.
TControle Rotulo(const char* Nome, double Esquerda, double Largura, std::string Texto, double Pontos = 9,
                 bool Negrito = false, TTipoControle Tipo = TTipoControle::Rotulo) {
    TControle c;
    c.Tipo = Tipo;
    c.Nome = Nome;
    c.Esquerda = Px(Esquerda);
    c.Topo = Px(1);
    c.Largura = Px(Largura);
    c.Altura = Px(5);
    c.Texto = std::move(Texto);
    c.Fonte.SetTamanho(Pontos);
    c.Fonte.Negrito = Negrito;
    return c;
}

// The columns of a line: the memory table's column, its width in characters, where it prints and how wide.
struct TColunaLista {
    const char* Nome;
    int Caracteres;
    double Esquerda, Largura;
};
// Columns end at 70, 160 and 190 mm, with 2 mm between them. The title labels below repeat these
// positions and must change along with them.
constexpr TColunaLista Colunas[] = {{"Nome", 40, 0, 70}, {"Endereco", 120, 72, 88}, {"Telefone", 15, 162, 28}};

std::string Endereco(TDataSet& C) {
    // An empty field keeps its separating space: without NUM, two spaces stand between street and
    // city.
    const auto campo = [&C](const char* Nome) { return C.FieldByName(Nome).AsString(); };
    return campo("Endereco") + " " + campo("NUM") + " " + campo("Cidade") + " " + campo("Estado");
}

}  // namespace

void MontarRelatorioClientes(TRelatorio& Relatorio, TTabelaMemoria& Linhas, TDataSet& Clientes) {
    for (const TColunaLista& c : Colunas) Linhas.AdicionarColuna(c.Nome, c.Caracteres);
    // The walk moves the cursor of Clientes itself and leaves it past the last row.
    for (Clientes.First(); !Clientes.Eof(); Clientes.Next()) {
        Linhas.Append();
        Linhas.SetField("Nome", Clientes.FieldByName("Nome").AsString());
        Linhas.SetField("Endereco", Endereco(Clientes));
        Linhas.SetField("Telefone", Clientes.FieldByName("Telefone").AsString());
        Linhas.Post();
    }
    Relatorio.Titulo = TituloRelatorioClientes;
    Relatorio.TituloPreview = TituloRelatorioClientes;
    Relatorio.Tabela = &Linhas;

    TBanda& cabecalho = Relatorio.AdicionarBanda(TTipoBanda::CabecalhoPagina, "Cabecalho", Px(10));
    cabecalho.Adicionar({Rotulo("lblTitulo", 0, 110, TituloRelatorioClientes, 14, true),
                         Rotulo("lblData", 120, 40, DataCurtaSistema(Date())),
                         Rotulo("lblPagina", 165, 25, "Pag. {pagina}", 9, false, TTipoControle::NumeroPagina)});
    cabecalho.Controle("lblPagina").DigitosPagina = 1;
    TBanda& titulos = Relatorio.AdicionarBanda(TTipoBanda::CabecalhoColuna, "Titulos", Px(7));
    titulos.Adicionar({Rotulo("lblNome", 0, 70, "Nome", 9, true), Rotulo("lblEndereco", 72, 88, "Endereço", 9, true),
                       Rotulo("lblTelefone", 162, 28, "Telefone", 9, true)});
    TBanda& linha = Relatorio.AdicionarBanda(TTipoBanda::Detalhe, "Linha", Px(6));
    for (const TColunaLista& c : Colunas) linha.Adicionar(Rotulo(c.Nome, c.Esquerda, c.Largura, ""));
    // Runs before each detail line and writes the current memory row into the labels, which were
    // created empty under the column names.
    linha.AntesImprimir = [&Linhas](TBanda& Banda, bool&) {
        for (const TColunaLista& c : Colunas) Banda.Controle(c.Nome).Texto = Linhas.FieldByName(c.Nome);
    };
}
