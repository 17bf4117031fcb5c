#pragma once

#include <optional>
#include <string>
#include <vector>

// An in-memory table of named text columns, each with a width in characters; a longer value is cut to it.
// Rows are added with Append, SetField and Post and read with First, Next and Eof through one cursor.
// Unknown column names raise std::out_of_range naming the column.
class TTabelaMemoria {
public:
    void AdicionarColuna(const std::string& Nome, int Largura);
    int ColunaCount() const { return static_cast<int>(FColunas.size()); }

    // Starts a new row with every column empty; Post appends it and puts the cursor on it.
    void Append();
    // Sets a column of the row being appended, or of the current row when none is.
    void SetField(const std::string& Coluna, const std::string& Valor);
    void Post();
    // Drops the row being appended.
    void Cancel() { FNova.reset(); }

    void First() { FCursor = 0; }
    void Next();
    bool Eof() const { return FCursor >= RecordCount(); }
    int RecNo() const { return FCursor + 1; }  // 1-based position of the cursor
    int RecordCount() const { return static_cast<int>(FLinhas.size()); }

    // The column of the row being appended, else of the current row; empty at the end of the table.
    std::string FieldByName(const std::string& Coluna) const;

    // Removes every row (columns stay).
    void EmptyDataSet();

private:
    struct Coluna {
        std::string Nome;
        int Largura;
    };
    size_t Indice(const std::string& Nome) const;

    std::vector<Coluna> FColunas;
    std::vector<std::vector<std::string>> FLinhas;
    std::optional<std::vector<std::string>> FNova;
    int FCursor = 0;
};
