/*
 * Builds the sample listing and the helpers the report tests share. TListagemExemplo fills its
 * table first and then connects the report to it, so preparing the report reads the rows through
 * the detail band's step. RelatorioTeste sets up Qt and a folder before each test, and GravarPdf
 * takes a report from layout to file.
 */
#include "RelatorioFixture.h"

#include "TestPaths.h"
#include "platform/report/FiltroPDF.h"
#include "platform/rtl/TextUtil.h"

// Leaves the type and the font at their defaults; callers change them on the returned copy.
TControle Rotulo(const std::string& Nome, const std::string& Texto, double Esquerda, double Topo, double Largura,
                 double Altura) {
    TControle c;
    c.Nome = Nome;
    c.Texto = Texto;
    c.Esquerda = Esquerda;
    c.Topo = Topo;
    c.Largura = Largura;
    c.Altura = Altura;
    return c;
}

TListagemExemplo::TListagemExemplo(int Linhas, const std::string& Titulo) {
    Tabela.AdicionarColuna("TEXTO", 40);
    for (int i = 1; i <= Linhas; ++i) {
        Tabela.Append();
        Tabela.SetField("TEXTO", "Linha-" + NumeroComZeros(i, 2) + "-Ação");
        Tabela.Post();
    }
    Relatorio.Titulo = Titulo;
    // The report points to the sibling member, and the detail step below captures this, so a
    // listing must stay where it was built: a copy would still read the first object's table.
    Relatorio.Tabela = &Tabela;

    TBanda& cabecalho = Relatorio.AdicionarBanda(TTipoBanda::CabecalhoPagina, "cabecalho", 40);
    cabecalho.Adicionar(Rotulo("titulo", Titulo, 0, 8));
    TControle folha = Rotulo("folha", "", 500, 8, 200);
    // The text stays empty here; preparation supplies the page number and count, such as 02/02.
    folha.Tipo = TTipoControle::NumeroPagina;
    folha.Alinhamento = TAlinhamento::Direita;
    cabecalho.Adicionar(folha);
    TControle linha;
    linha.Tipo = TTipoControle::Linha;
    linha.Topo = 36;
    linha.Largura = 700;
    cabecalho.Adicionar(linha);

    Relatorio.AdicionarBanda(TTipoBanda::CabecalhoColuna, "colunas", 20).Adicionar(Rotulo("c1", "Descrição", 0, 2));

    TBanda& detalhe = Relatorio.AdicionarBanda(TTipoBanda::Detalhe, "detalhe", 38);
    detalhe.Adicionar(Rotulo("texto", "", 6, 10));
    TControle moldura;
    moldura.Tipo = TTipoControle::Moldura;
    moldura.Largura = 700;
    moldura.Altura = 36;
    detalhe.Adicionar(moldura);
    // Runs before a detail band is placed and copies the current row into the control, which it
    // finds by the name texto. Renaming that control means changing this step too.
    detalhe.AntesImprimir = [this](TBanda& b, bool&) { b.Controle("texto").Texto = Tabela.FieldByName("TEXTO"); };

    TBanda& resumo = Relatorio.AdicionarBanda(TTipoBanda::Resumo, "resumo", 30);
    resumo.AlinharNoRodape = true;
    resumo.Adicionar(Rotulo("total", "Resumo: " + std::to_string(Linhas) + " linhas", 0, 6));

    Relatorio.AdicionarBanda(TTipoBanda::RodapePagina, "rodape", 20).Adicionar(Rotulo("r", "Rodapé", 0, 2));
}

void RelatorioTeste::SetUp() {
    GarantirAplicacaoQt();
    pasta = PastaTemporariaTeste();
}

// Prepares the report anew at each call, so the band steps run again. Repeating a Nome within one
// test reuses the same path.
std::string RelatorioTeste::GravarPdf(TRelatorio& Relatorio, const std::string& Nome) {
    TFiltroPDF filtro;
    filtro.NomeArquivo = pasta + "/" + Nome + ".pdf";
    filtro.Gravar(Relatorio.Preparar());
    return filtro.NomeArquivo;
}
