#include "platform/report/ServicoImpressao.h"

#include <gtest/gtest.h>

// The file name proposed for a print or a preview saved as PDF: the document's file name when the job has one,
// else its name, never with a character a file name cannot hold nor a number the dialog would cut as extension.
TEST(ServicoImpressao, SugestaoArquivoPDFIsTheDocumentsFileName) {
    const struct {
        const char* Nome;
        const char* NomeArquivo;
        const char* Sugestao;
    } casos[] = {
        // The document's own file name wins over the job's name.
        {"CT-e: 000.000.001", "35230311222333000181570010000012341102030406-cte.pdf",
         "35230311222333000181570010000012341102030406-cte.pdf"},
        {"Evento: 000.000.001", "11011035230311222333000181570010000012341102030406-procEventoCTe.pdf",
         "11011035230311222333000181570010000012341102030406-procEventoCTe.pdf"},
        // Without one, the job's name: no colon nor folder separators, blanks run together, the number whole.
        {"CT-e: 000.000.001", "", "CT-e 000.000.001.pdf"},
        {"Relatório/Março \\ Ação", "", "Relatório Março Ação.pdf"},
        {" Listagem*?\"<>| ", "", "Listagem.pdf"},
        {"Resumo.PDF", "", "Resumo.PDF"},
        // Nothing usable left.
        {"", "", "documento.pdf"},
        {": /", "", "documento.pdf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        TTrabalhoImpressao trabalho;
        trabalho.Nome = c.Nome;
        trabalho.NomeArquivo = c.NomeArquivo;
        EXPECT_EQ(SugestaoArquivoPDF(trabalho), c.Sugestao);
    }
}
