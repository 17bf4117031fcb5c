#pragma once

// After years of CT-e: the clerk's every-day roads (EmpresaDeAnos.h) at 1,000 and at 100,000 CT-e, each size a
// program of its own (this one started again with --anos-de-cte-estacao and the size), so that its peak memory is its
// own; the sizes take turns road group by road group, over one warm-up round and Rodadas timed ones. Prints, for each
// road, the median at each size, their ratio, the time added and whether the road stays within its bound (twice its
// cost at 1,000, or 50 ms more), then the peak memory of each program (bound: 1.5 times), the fill's time and the
// case's. The first start, the search by a part of a name and the backup are printed but not judged; the backup runs
// once. Needs the test server started (ServidorTeste.h); returns false when a road failed at either size.
bool MedirAnosDeCte(int Rodadas);
inline constexpr int RodadasAnosDeCte = 5;

// The program of one size: fills its company, then runs the commands read from descriptor 3 and answers on
// descriptor 4, one line per road ("road<TAB>microseconds") and "fim", or "falha<TAB>what failed"; "sair" answers
// the peak resident memory ("pico<TAB>kB") and ends. Returns the process's status.
int EstacaoAnosDeCte(int Registros);
