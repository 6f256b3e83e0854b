set terminal emf color solid enhanced font "DejaVu Sans,10" size 320,200
set output "gnuplot-chart.emf"
set style fill pattern 4 border
set key top left
set xrange [0:10]
plot sin(x)*3+4 with filledcurves y1=0 title "area", x/2 with lines lw 2 title "line", "+" using 1:(cos($1)+5) with points pt 7 title "points"
