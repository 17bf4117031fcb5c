#pragma once

class TDataSet;
class TRelatorio;
class TTabelaMemoria;

inline constexpr const char* TituloRelatorioClientes = "Relatorio de CLIENTES";

// The phone list of the rows of Clientes, read from its first row into Linhas (made here, filled anew), and laid
// out on an empty Relatorio, A4 portrait: on every page the title, today's date and "Pag. " with the page number,
// the column titles "Nome", "Endereço", "Telefone"; one line per client with its name, its address (Endereco, NUM,
// Cidade, Estado) and its telephone. Relatorio keeps pointing at Linhas.
void MontarRelatorioClientes(TRelatorio& Relatorio, TTabelaMemoria& Linhas, TDataSet& Clientes);
